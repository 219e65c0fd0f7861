/*
 * Writes a Jet file with two tables for the thesaurus import tests: a class table whose first
 * three group columns hold a class path, with a short and a long tip, and a keyword table whose
 * last column can point one keyword at another. Both tables go to WriteJetFile together in one
 * call.
 */
#pragma once
// A small classification thesaurus side file for the tests: three levels of classes and a few
// keywords, one of them with a preferred keyword.
#include <QString>

#include "jet_writer.h"

namespace vilmara::testing {

inline void WriteThesaurusFile(const QString& path) {
  // The column list is in the order the row lambda fills it: five group columns, then MainTip,
  // then the memo Tip.
  JetTable classes{"Classificaties",
                   {{"Groep1", JetType::Text, 100},
                    {"Groep2", JetType::Text, 100},
                    {"Groep3", JetType::Text, 100},
                    {"Groep4", JetType::Text, 100},
                    {"Groep5", JetType::Text, 100},
                    {"MainTip", JetType::Text, 255},
                    {"Tip", JetType::Memo}},
                   {},
                   QString()};
  // Groep4 and Groep5 are always left empty here, so no class in this file is deeper than three
  // levels. Each row must carry all seven values in column order.
  auto row = [&classes](const char* g1, const char* g2, const char* g3, const char* main, const char* tip) {
    classes.rows.push_back({QString::fromUtf8(g1), QString::fromUtf8(g2), QString::fromUtf8(g3), QString(), QString(),
                            QString::fromUtf8(main), QString::fromUtf8(tip)});
  };
  row("100 Bijbel", "110 Oude Testament", "111 Pentateuch", "De vijf boeken van Mozes",
      "De vijf boeken van Mozes. Genesis tot en met Deuteronomium.");
  row("100 Bijbel", "110 Oude Testament", "112 Profeten", "De profeten", "De profeten");
  row("100 Bijbel", "120 Nieuwe Testament", "121 Evangelien", "De vier evangelien", "Mattheus, Marcus, Lucas, Johannes.");
  // An empty third group ends this class at the second level, under "200 Kerk".
  row("200 Kerk", "210 Liturgie", "", "Eredienst", "Eredienst en gebed.");
  // The same value under two parents: the classes are told apart by their whole path.
  row("200 Kerk", "220 Geschiedenis", "112 Profeten", "Profeten in de kerk", "Profetische bewegingen.");

  JetTable words{"Trefwoorden",
                 {{"Trefwoord", JetType::Text, 100}, {"Tip", JetType::Memo}, {"Vervang", JetType::Text, 100}},
                 {},
                 QString()};
  words.rows.push_back({QStringLiteral("Advent"), QStringLiteral("De tijd voor Kerst."), QString()});
  // The Vervang value names a keyword that has its own row just below, so the preferred keyword
  // can be looked up within this same file.
  words.rows.push_back({QStringLiteral("Avondmaal"), QStringLiteral("Zie Heilig Avondmaal."),
                        QStringLiteral("Heilig Avondmaal")});
  words.rows.push_back({QStringLiteral("Heilig Avondmaal"), QStringLiteral("Het sacrament."), QString()});
  words.rows.push_back({QStringLiteral("Hoop"), QStringLiteral("Verwachting."), QString()});
  WriteJetFile(path, {classes, words});
}

}  // namespace vilmara::testing
