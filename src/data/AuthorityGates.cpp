/*
 * Maps each gate to the lowest level that passes it and to the text a refused person reads.
 * require() joins the two and throws the text as a NeskError, while report files bypass the gates
 * and take their level from the file name.
 */
#include "data/AuthorityGates.h"

#include "data/NeskError.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

int AuthorityGates::requiredLevel(Gate gate) const
{
    switch (gate) {
    case Gate::AdminSatislari:
        return 10;
    case Gate::Analizler:
        // The one level that is not fixed here: 8 unless the constructor or
        // setAnalysisAdminLevel() gave another.
        return m_analysisAdminLevel;
    case Gate::Raporlar:
        return 1;
    case Gate::KampanyaAltKodlari:
    case Gate::Sms:
    case Gate::Tasarla:
    case Gate::KasaRaporuTasarla:
        return 9;
    case Gate::DesignItemsVisible:
    case Gate::FinderBulkChange:
    case Gate::ClosingDateUser:
        return 10;
    case Gate::SaleChannel4:
    case Gate::OzellestirBox:
    case Gate::FinderChannel4:
    case Gate::BekleyenSatisIadesi:
        return 5;
    case Gate::FinderAdultChild:
        return 3;
    case Gate::ReportShow:
        return 1;
    case Gate::ReportDesign:
        return 8;
    case Gate::ReportCreate:
        return 9;
    }
    // A gate added without a case above would end here, and 0 lets level 0 pass; give each new
    // gate its case.
    return 0;
}

QString AuthorityGates::refusal(Gate gate)
{
    switch (gate) {
    case Gate::AdminSatislari:
        return u"Yetki Seviyeniz yeterli değildir-Admin Satışları"_s;
    case Gate::Analizler:
        return u"Yetki Seviyeniz yeterli değildir-Analizler"_s;
    case Gate::Raporlar:
        return u"Yetki Seviyeniz yeterli değildir-Raporlar"_s;
    case Gate::KampanyaAltKodlari:
        return u"Yetki Seviyeniz Yeterli Değildir-KampanyaAltKodları"_s;
    case Gate::Sms:
        return u"Yetki Seviyeniz Yeterli Değildir-SMS"_s;
    case Gate::Tasarla:
        return u"Yetki Seviyeniz Yeterli Değildir-Tasarla"_s;
    case Gate::KasaRaporuTasarla:
        return u"Yetki Seviyeniz yeterli değildir-KasaRapTasarla"_s;
    case Gate::FinderChannel4:
        return u"Yetki Seviyeniz Bu Bilete İşlem Yapmaya Uygun Değil!"_s;
    case Gate::BekleyenSatisIadesi:
        return u"Yetki Seviyeniz yeterli değildir-Bekleyen Satış İadesi"_s;
    case Gate::DesignItemsVisible:
    case Gate::SaleChannel4:
    case Gate::OzellestirBox:
    case Gate::FinderAdultChild:
    case Gate::FinderBulkChange:
    case Gate::ReportShow:
    case Gate::ReportDesign:
    case Gate::ReportCreate:
    case Gate::ClosingDateUser:
        break;
    }
    return u"Yetki Seviyeniz yeterli değildir"_s;
}

void AuthorityGates::require(Gate gate, int level) const
{
    // The required level itself passes: for Gate::Sms, 9 is allowed and 8 throws.
    if (!allows(gate, level))
        throw NeskError(refusal(gate));
}

int AuthorityGates::reportFileLevel(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // Only the first character of the bare name counts: "raporlar/7gun.x" needs 7, "12.x" needs 1,
    // and an empty name or one that begins with a letter needs 1. The ASCII bounds keep other
    // scripts' digits at 1 as well.
    return !name.isEmpty() && name[0] >= u'0' && name[0] <= u'9' ? name[0].digitValue() : 1;
}

void AuthorityGates::requireReportFile(const QString &fileName, int level) const
{
    if (level < reportFileLevel(fileName))
        throw NeskError(u"Yetki Seviyeniz Bu Raporu Almak İçin Yeterli Değildir"_s);
}
