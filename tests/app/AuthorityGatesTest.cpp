/*
 * Pins down which admin level opens each gate and what a refusal says. allows answers yes or no,
 * while require and requireReportFile throw a NeskError whose text reaches the person. The gates
 * hold no user: the level is passed with each call, and the one setting changed here is the
 * portal's level for the analyses.
 */
#include "data/AuthorityGates.h"
#include "data/NeskError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Gate = AuthorityGates::Gate;

TEST(AuthorityGates, EachGateOpensAtItsLevel)
{
    // lastRefused is the highest level still turned away, so each gate is tried on both sides of
    // its limit: Sms with 8 refuses 8 and opens at 9. The 7 for Analizler follows from the 8 given
    // to the constructor below, not from a fixed limit.
    const struct
    {
        Gate gate;
        int lastRefused;
    } cases[] = {
        {Gate::AdminSatislari, 9},  {Gate::Analizler, 7},        {Gate::Raporlar, 0},
        {Gate::KampanyaAltKodlari, 8}, {Gate::Sms, 8},           {Gate::Tasarla, 8},
        {Gate::KasaRaporuTasarla, 8}, {Gate::DesignItemsVisible, 9}, {Gate::SaleChannel4, 4},
        {Gate::OzellestirBox, 4},   {Gate::FinderChannel4, 4},   {Gate::FinderAdultChild, 2},
        {Gate::FinderBulkChange, 9}, {Gate::ReportShow, 0},      {Gate::ReportDesign, 7},
        {Gate::ReportCreate, 8},    {Gate::ClosingDateUser, 9},  {Gate::BekleyenSatisIadesi, 4},
    };
    const AuthorityGates gates(8);
    for (const auto &c : cases) {
        EXPECT_FALSE(gates.allows(c.gate, c.lastRefused)) << int(c.gate);
        EXPECT_TRUE(gates.allows(c.gate, c.lastRefused + 1)) << int(c.gate);
    }
}

TEST(AuthorityGates, Level9DesignsThroughTheCheckButDoesNotSeeTheItems)
{
    const AuthorityGates gates;
    EXPECT_NO_THROW(gates.require(Gate::Tasarla, 9));
    EXPECT_NO_THROW(gates.require(Gate::KasaRaporuTasarla, 9));
    // Running the designer and seeing its menu items are separate gates, one level apart: 9 passes
    // the check, but the items need 10.
    EXPECT_FALSE(gates.allows(Gate::DesignItemsVisible, 9));
    EXPECT_TRUE(gates.allows(Gate::DesignItemsVisible, 10));
}

TEST(AuthorityGates, AnalysesFollowThePortalSetting)
{
    AuthorityGates gates(0);
    EXPECT_TRUE(gates.allows(Gate::Analizler, 0));
    // The setting takes effect on an existing object: level 0 was enough a moment ago, now 7 is
    // one short of 8.
    gates.setAnalysisAdminLevel(8);
    try {
        gates.require(Gate::Analizler, 7);
        FAIL();
    } catch (const NeskError &e) {
        EXPECT_EQ(e.text(), u"Yetki Seviyeniz yeterli değildir-Analizler"_s);
    }
}

TEST(AuthorityGates, RefusalsCarryTheFunctionName)
{
    const AuthorityGates gates;
    // The texts are compared letter for letter, and their capitals differ from gate to gate.
    // FinderChannel4 has a sentence of its own without a function name.
    const struct
    {
        Gate gate;
        QString text;
    } cases[] = {
        {Gate::AdminSatislari, u"Yetki Seviyeniz yeterli değildir-Admin Satışları"_s},
        {Gate::Raporlar, u"Yetki Seviyeniz yeterli değildir-Raporlar"_s},
        {Gate::KampanyaAltKodlari, u"Yetki Seviyeniz Yeterli Değildir-KampanyaAltKodları"_s},
        {Gate::Sms, u"Yetki Seviyeniz Yeterli Değildir-SMS"_s},
        {Gate::Tasarla, u"Yetki Seviyeniz Yeterli Değildir-Tasarla"_s},
        {Gate::KasaRaporuTasarla, u"Yetki Seviyeniz yeterli değildir-KasaRapTasarla"_s},
        {Gate::FinderChannel4, u"Yetki Seviyeniz Bu Bilete İşlem Yapmaya Uygun Değil!"_s},
        {Gate::BekleyenSatisIadesi, u"Yetki Seviyeniz yeterli değildir-Bekleyen Satış İadesi"_s},
    };
    for (const auto &c : cases) {
        try {
            gates.require(c.gate, 0);
            ADD_FAILURE() << c.text.toStdString();
        } catch (const NeskError &e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
}

TEST(AuthorityGates, ReportFilesNeedTheLevelOfTheirLeadingDigit)
{
    const AuthorityGates gates;
    // The digit counts only at the start of the file name, so the 3 in the folder FR3 plays no
    // part and 5Ciro needs level 5. A name without a digit needs level 1, and a leading 0 lets
    // level 0 in.
    EXPECT_THROW(gates.requireReportFile(u"FR3/5Ciro.fr3"_s, 4), NeskError);
    EXPECT_NO_THROW(gates.requireReportFile(u"FR3/5Ciro.fr3"_s, 5));
    EXPECT_THROW(gates.requireReportFile(u"Satislar.fr3"_s, 0), NeskError);
    EXPECT_NO_THROW(gates.requireReportFile(u"Satislar.fr3"_s, 1));
    EXPECT_NO_THROW(gates.requireReportFile(u"0Herkes.fr3"_s, 0));
    // Same limit as Gate::SaleChannel4: up to level 4 the sale goes out on channel 1, from 5 on
    // channel 4.
    EXPECT_EQ(gates.saleChannel(4), 1);
    EXPECT_EQ(gates.saleChannel(5), 4);
}
