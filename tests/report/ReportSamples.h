#pragma once

#include "report/ReportTable.h"

#include <QString>

// Records and helpers shared by the report tests: ticket and card records laid out like the
// sale's TBilet and TKart, and where the shipped templates live.
namespace ReportSamples {

QString templatesFolder();
QString templatePath(const QString &fileName);

// count ticket records of one sale: "Yetişkin" guests named after the list below, PNR
// "K7Q2ZX", price 30, valid until 31.12.2026.
ReportTable tickets(int count);
// count card records with a photo and card numbers 0401000001...
ReportTable cards(int count);

QString guestName(int index);
QString guestSurname(int index);

} // namespace ReportSamples
