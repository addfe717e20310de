/*
 * Builds the ticket and card tables that report tests print, and resolves the folder of the
 * shipped templates. Both tables start from the same list of common fields and the matching list
 * of common values, then append their own columns to each. Field and value lists are matched by
 * position alone, so a change to one needs the same change at the same place in the other. Apart
 * from the row index and the row count the values are fixed, which keeps expected results stable.
 */
#include "ReportSamples.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace ReportSamples {

namespace {

const QStringList &names()
{
    static const QStringList list {u"Ayşe"_s, u"Mehmet"_s, u"Zeynep"_s, u"Ömer"_s, u"Gülşen"_s};
    return list;
}

const QStringList &surnames()
{
    static const QStringList list {u"Yılmaz"_s, u"Kaya"_s, u"Demir"_s, u"Çelik"_s, u"Şahin"_s};
    return list;
}

QStringList commonFields()
{
    return {u"GECERLILIK"_s, u"KURUMADI"_s, u"BILETTIPI"_s, u"FIYATI"_s, u"ISLEMONYAKODU"_s,
        u"GUID"_s, u"DUZENLEYEN"_s, u"RESIM"_s, u"ANAHTAR"_s, u"AD"_s, u"SOYAD"_s, u"YAZDIRILDI"_s,
        u"KISITIPI"_s, u"SEPETANAHTARI"_s, u"SIRANO"_s, u"GORUNEN_FIYAT"_s, u"GORUNEN_FIRMAADI"_s,
        u"GORUNEN_URUNADI"_s, u"KAMPANYAADI"_s, u"URUNADI"_s, u"KISITIPACIKLAMA"_s,
        u"SATISTARIHI"_s, u"MISAFIRTIPACIKLAMA"_s, u"BILETTIPISECENEK"_s, u"BILETTIPIYETKILI"_s};
}

// Must stay in the order of commonFields, 25 entries in both. A null QVariant holds the place of a
// field without a value, because leaving it out would shift the later ones. Row index 0 of 3 gets
// "1/3" as its SIRANO and a GUID ending in 3300.
QVariantList commonValues(int index, int count, const QVariant &photo)
{
    return {QDate(2026, 12, 31), u"Kavrupol Gişe"_s, u"Tam"_s, 30.0, u"K7Q2ZX"_s,
        u"3f2504e0-4f89-11d3-9a0c-0305e82c33%1"_s.arg(index, 2, 10, QChar(u'0')), u"Elif Çelik"_s,
        photo, u"4926__1___1_0"_s, guestName(index), guestSurname(index), false, u"ADULT"_s,
        u"4926__1___1"_s, u"%1/%2"_s.arg(index + 1).arg(count), 30.0, QVariant(), u"Günlük Giriş"_s,
        QVariant(), u"Günlük Giriş Bileti"_s, u"Yetişkin"_s,
        QDateTime(QDate(2026, 12, 15), QTime(10, 30)), u"Yerli"_s, QVariant(), QVariant()};
}

// Draws a head and shoulders on a plain background and returns it as JPEG bytes. The brush's red
// part depends on the index, 90 for the first and 110 for the second, so neighbouring cards get
// different pictures.
QByteArray photo(int index)
{
    QImage image(120, 150, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background is filled before anything is drawn.
    image.fill(QColor(200, 220, 240));
    QPainter painter(&image);
    painter.setBrush(QColor(90 + index * 20, 110, 140));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(35, 20, 50, 60));
    painter.drawRoundedRect(QRectF(15, 85, 90, 70), 30, 30);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

QString templatesFolder()
{
    // NESK_SOURCE_DIR has to be a string literal set by the build, since QStringLiteral takes
    // nothing else.
    return QDir::cleanPath(QStringLiteral(NESK_SOURCE_DIR) + u"/templates/NeskFr3"_s);
}

QString templatePath(const QString &fileName)
{
    return templatesFolder() + u'/' + fileName;
}

QString guestName(int index)
{
    // The index wraps around the five names, so guest 5 is called like guest 0. The surnames wrap
    // at five as well, which makes the full names repeat together.
    return names().at(index % names().size());
}

QString guestSurname(int index)
{
    return surnames().at(index % surnames().size());
}

ReportTable tickets(int count)
{
    QStringList fields = commonFields();
    fields << u"HIZMETBEDELI"_s << u"BILETBEDELI"_s << u"OPERATIONID"_s << u"RESID"_s
           << u"PROMOCODE"_s << u"PLU"_s;
    ReportTable table(fields);
    for (int i = 0; i < count; ++i) {
        QVariantList values = commonValues(i, count, QVariant());
        // The two fees add up to the common price: 21.5 + 8.5 = 30.
        values << 21.5 << 8.5 << 1001 << QVariant() << QVariant() << 1;
        table.appendRow(values);
    }
    return table;
}

ReportTable cards(int count)
{
    QStringList fields = commonFields();
    fields << u"DOGUMTARIHI"_s << u"KARTID"_s << u"GELIRLESTIRME_BICIMI"_s << u"VATNO"_s
           << u"EMAIL"_s << u"PHONE"_s << u"GUESTID"_s << u"GUNSAYISI"_s;
    ReportTable table(fields);
    for (int i = 0; i < count; ++i) {
        QVariantList values = commonValues(i, count, photo(i));
        // Replaces the day ticket's product name from the common values. The position is looked up
        // by field name, so it survives a reordering of the common fields.
        values[fields.indexOf(u"URUNADI"_s)] = u"Yıllık Kart"_s;
        values << QDate(1990, 5, 17) << u"04010000%1"_s.arg(i + 1, 2, 10, QChar(u'0')) << 0
               << u"1234567890%1"_s.arg(i) << u"misafir@ornek.com"_s << u"05321234567"_s << 7000 + i
               << 365;
        table.appendRow(values);
    }
    return table;
}

} // namespace ReportSamples
