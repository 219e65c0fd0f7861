#pragma once
// Short literals for tables of cases: D("2024-03-31") for a date, M("-12.50") for an amount.
#include <QDate>
#include <QString>

#include "core/records/money.h"

inline QDate D(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

inline vilmara::Money M(const char* text) { return *vilmara::Money::Parse(QString::fromLatin1(text)); }
