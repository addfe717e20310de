// Report templates: a template that loads is written as XML that loads again into the same
// element tree, and writing that gives the same bytes; a template that does not load is
// refused with ReportError, never anything else.
#include "FuzzCheck.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"

#include <optional>

namespace {

std::optional<ReportTemplate> loaded(const QByteArray &xml, QString *error = nullptr)
{
    try {
        return ReportTemplate::fromXml(xml, QStringLiteral("fuzz.fr3"));
    } catch (const ReportError &e) {
        if (error)
            *error = e.text();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const std::optional<ReportTemplate> report = loaded(input);
    if (!report)
        return 0;
    const QByteArray written = report->toXml();
    QString error;
    const std::optional<ReportTemplate> again = loaded(written, &error);
    FUZZ_CHECK(again,
        QStringLiteral("the written template does not load: %1\n%2")
            .arg(error, QString::fromUtf8(written.left(2000))));
    FUZZ_CHECK(again->root() == report->root(),
        QStringLiteral("the written template reads as another tree:\n%1")
            .arg(QString::fromUtf8(written.left(2000))));
    FUZZ_CHECK(again->unsupported() == report->unsupported(),
        QStringLiteral("the written template lists other unsupported parts"));
    FUZZ_CHECK(
        again->toXml() == written, QStringLiteral("a template written again changed its bytes"));
    return 0;
}
