#pragma once

#include <QString>

class QAbstractItemModel;
class QPrinter;

// Prints a table (the pivot with every row expanded) on A4 landscape, scaled to the page
// width, the caption centred at the top and the column headers repeated on every page.
class PivotYazdirma
{
public:
    static void sayfaAyarla(QPrinter &printer);
    static void yazdir(QPrinter &printer, const QAbstractItemModel &model, const QString &caption);
};
