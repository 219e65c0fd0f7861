"""Reads the sample address book file back with vobject.

Usage: check_vcard.py FOLDER, the folder in which the exchange tests wrote sample.vcf (see
tests/core/exchange/vcard_test.cpp).
"""
import sys
from pathlib import Path

import vobject


def main():
    text = (Path(sys.argv[1]) / "sample.vcf").read_text(encoding="utf-8")
    cards = list(vobject.readComponents(text))
    assert len(cards) == 2, f"read {len(cards)} cards"
    zoe, mary = cards
    assert zoe.n.value.family == "Ødegård", zoe.n.value.family
    assert zoe.n.value.given == "Zoë"
    assert zoe.n.value.prefix == "van der"
    assert zoe.fn.value == "Zoë van der Ødegård", zoe.fn.value
    adr = zoe.adr.value
    assert adr.street == "Rue de l'Église 12; Bus 3, achter", adr.street
    assert adr.city == "Sainte-Hélène" and adr.code == "7431 RR" and adr.country == "Nederland"
    phones = {tuple(sorted(t.lower() for t in tel.params.get("TYPE", []))): tel.value for tel in zoe.tel_list}
    assert phones[("home", "voice")] == "0570-123456", phones
    assert phones[("voice", "work")] == "+31 570 654321", phones
    assert phones[("cell",)] == "06-12345678", phones
    assert phones[("fax",)] == "0570-999999", phones
    assert zoe.email.value == "zoe@example.net"
    assert zoe.bday.value == "1970-02-28", zoe.bday.value
    assert zoe.note.value.startswith("Two lines:\nasks for a visit before Easter; prefers mornings, not Mondays. ")
    assert zoe.note.value.endswith("é" * 40), zoe.note.value
    assert mary.n.value.family == "O'Neill" and mary.fn.value == "Mary O'Neill", mary.fn.value
    print("sample.vcf: 2 cards read back")
    check_found_contacts(Path(sys.argv[1]) / "found_contacts.vcf")


def check_found_contacts(path):
    """The contacts of a search, as written by tests/core/exchange/card_export_test.cpp."""
    cards = list(vobject.readComponents(path.read_text(encoding="utf-8")))
    assert len(cards) == 2, f"read {len(cards)} cards"
    zoe, mary = cards
    assert zoe.n.value.family == "van der Ødegård" and zoe.n.value.given == "Zoë", zoe.n.value
    assert zoe.fn.value == "Zoë van der Ødegård", zoe.fn.value
    adr = zoe.adr.value
    assert adr.street == "Rue de l'Église 12; achter" and adr.city == "Sainte-Hélène" and adr.code == "7431 RR", adr
    phones = {tuple(sorted(t.lower() for t in tel.params.get("TYPE", []))): tel.value for tel in zoe.tel_list}
    assert phones == {("home", "voice"): "0570-123456", ("voice", "work"): "+31 570 654321",
                      ("cell",): "06-12345678", ("fax",): "0570-999999"}, phones
    assert zoe.email.value == "zoe@example.net" and zoe.bday.value == "1970-02-28"
    assert zoe.note.value == "Visit before Easter, mornings", zoe.note.value
    assert mary.n.value.family == "O'Neill" and mary.n.value.given == "Mary" and mary.fn.value == "Mary O'Neill"
    assert not hasattr(mary, "adr") and not hasattr(mary, "tel") and not hasattr(mary, "bday")
    print("found_contacts.vcf: 2 cards read back")


if __name__ == "__main__":
    main()
