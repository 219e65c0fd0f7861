#pragma once
#include <QString>
#include <QUrl>
#include <optional>

namespace vilmara {

// The link that opens a new e-mail to one address in the desktop's mail program: "mailto:"
// and the address, percent-encoded. Only a plain address (one "@", no spaces, no separators
// and nothing that a mail program reads as headers, such as "?" or "&") makes a link; anything
// else answers nothing, so a stored text can never add recipients, a subject or attachments.
std::optional<QUrl> MailtoUrl(const QString& address);

// The link that hands a telephone number to the desktop's telephone program: "tel:" and the
// digits, with a leading "+" kept. The number may hold digits, spaces and the separators
// "-", ".", "/", "(" and ")"; anything else (letters, ";", "#", a second "+") answers nothing.
std::optional<QUrl> TelUrl(const QString& number);

}  // namespace vilmara
