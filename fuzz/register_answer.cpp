// The register service's answer lines: a line is either an answer to the request or a fault of
// the link, never both and never a crash. An accepted answer carries exactly the line's Kod,
// Basarili and Mesaj (Kod a whole number as the protocol has it), and the other fields are
// handed on untouched; an answer written back into a line reads the same.
#include "FuzzCheck.h"
#include "booth/YazarKasaSatiri.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace {

constexpr qint64 RequestId = 12;

void checkAgainstLine(const YazarKasaCevap &answer, const QJsonObject &line, const QString &text)
{
    const double kod = line.value(QStringLiteral("Kod")).toDouble();
    FUZZ_CHECK(std::trunc(kod) == kod && kod == double(answer.Kod),
        QStringLiteral("Kod %1 was taken as %2 from %3").arg(kod).arg(answer.Kod).arg(text));
    FUZZ_CHECK(line.value(QStringLiteral("Basarili")).toBool() == answer.Basarili, text);
    FUZZ_CHECK(line.value(QStringLiteral("Mesaj")).toString() == answer.Mesaj, text);
    for (const QString &field : {QStringLiteral("id"), QStringLiteral("Kod"),
             QStringLiteral("Basarili"), QStringLiteral("Mesaj")})
        FUZZ_CHECK(!answer.ekAlanlar.contains(field), text);
    FUZZ_CHECK(answer.ekAlanlar.size() == line.size() - 4, text);
    for (auto it = answer.ekAlanlar.begin(); it != answer.ekAlanlar.end(); ++it)
        FUZZ_CHECK(line.value(it.key()) == it.value(), text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const auto read = YazarKasaSatiri::oku(line, RequestId);
    const YazarKasaCevap *answer = std::get_if<YazarKasaCevap>(&read);
    if (!answer) {
        FUZZ_CHECK(!std::get<QString>(read).isEmpty(), QStringLiteral("a fault without a reason"));
        return 0;
    }
    const QString text = QString::fromUtf8(line.left(300));
    const QJsonObject object = QJsonDocument::fromJson(line.trimmed()).object();
    FUZZ_CHECK(object.value(QStringLiteral("id")).toInteger(-1) == RequestId, text);
    checkAgainstLine(*answer, object, text);

    QJsonObject written = answer->ekAlanlar;
    written.insert(QStringLiteral("id"), RequestId);
    written.insert(QStringLiteral("Kod"), answer->Kod);
    written.insert(QStringLiteral("Basarili"), answer->Basarili);
    written.insert(QStringLiteral("Mesaj"), answer->Mesaj);
    const QByteArray again = QJsonDocument(written).toJson(QJsonDocument::Compact) + '\n';
    const auto reread = YazarKasaSatiri::oku(again, RequestId);
    const YazarKasaCevap *same = std::get_if<YazarKasaCevap>(&reread);
    FUZZ_CHECK(same,
        QStringLiteral("the answer written back does not read: %1").arg(QString::fromUtf8(again)));
    FUZZ_CHECK(same->Kod == answer->Kod && same->Basarili == answer->Basarili
            && same->Mesaj == answer->Mesaj && same->ekAlanlar == answer->ekAlanlar,
        QString::fromUtf8(again));
    return 0;
}
