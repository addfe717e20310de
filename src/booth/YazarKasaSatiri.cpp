/*
 * Checks one answer line step by step: JSON syntax, request number, then the types of the required
 * fields. The first failed check returns its reason as text instead of throwing, and TYazarKasa
 * turns that text into its error.
 */
#include "booth/YazarKasaSatiri.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

std::variant<YazarKasaCevap, QString> YazarKasaSatiri::oku(const QByteArray &line, qint64 id)
{
    const QByteArray text = line.trimmed();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return u"cevap geçerli bir JSON nesnesi değil: "_s + QString::fromUtf8(text.left(200));
    const QJsonObject answer = document.object();
    // A missing or non-integer id becomes -1, which cannot match because TYazarKasa numbers its
    // requests from 1.
    if (answer.value(u"id"_s).toInteger(-1) != id)
        return u"cevabın numarası (id) isteğinkiyle aynı değil"_s;
    const QJsonValue kod = answer.value(u"Kod"_s);
    const QJsonValue basarili = answer.value(u"Basarili"_s);
    const QJsonValue mesaj = answer.value(u"Mesaj"_s);
    // A code of 1.5 or 1e12 is no code of the register; QJsonValue::toInt would read it as 0,
    // a success.
    const double kodSayisi = kod.toDouble();
    const bool tamKod = kod.isDouble() && std::trunc(kodSayisi) == kodSayisi
        && kodSayisi >= std::numeric_limits<int>::min()
        && kodSayisi <= std::numeric_limits<int>::max();
    if (!tamKod || !basarili.isBool() || !mesaj.isString())
        return u"cevapta \"Kod\", \"Basarili\" ve \"Mesaj\" alanları eksik ya da hatalı"_s;
    QJsonObject ekAlanlar = answer;
    for (const QString &alan : {u"id"_s, u"Kod"_s, u"Basarili"_s, u"Mesaj"_s})
        ekAlanlar.remove(alan);
    return YazarKasaCevap {int(kodSayisi), basarili.toBool(), mesaj.toString(), ekAlanlar};
}
