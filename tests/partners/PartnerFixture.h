#pragma once

#include "PartnerSimulator.h"
#include "data/Connection.h"
#include "partners/PartnerAyarlari.h"
#include "partners/YakalaCo.h"
#include "support/ScriptedPrompt.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

// One partner simulator for the whole binary and, per test, the park database of this
// binary, a scripted person and operations set up against the simulator.
class PartnerFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static PartnerSimulator &simulator() { return *s_simulator; }

    // Every address pointing at the simulator under base (its HTTP base unless told).
    static PartnerAyarlari ayarlar(const QString &base = {});
    std::unique_ptr<YakalaCo> yakalaCo(const PartnerAyarlari &a);
    std::unique_ptr<YakalaCo> yakalaCo() { return yakalaCo(ayarlar()); }

    // Rows of a campaign's single-use codes with this code.
    int codeRows(int campaignId, const QString &code);
    int codeRowsAnyCampaign(const QString &code);
    // The journal entries of one path, oldest first.
    static QList<QJsonObject> requests(const QString &path);
    // The query of a journal entry as name/value pairs, in the order sent.
    static QList<QPair<QString, QString>> query(const QJsonObject &entry);

    Connection db {QStringLiteral("partners")};
    ScriptedPrompt prompt;

private:
    static PartnerSimulator *s_simulator;
    static QString s_startError;
};

inline const QString LoginPath = QStringLiteral("/WCF/YakalaAPIServices.svc/LoginXML");
inline const QString CheckPath = QStringLiteral("/WCF/YakalaAPIServices.svc/CheckOrderCodeXml");
inline const QString RedeemPath = QStringLiteral("/WCF/YakalaAPIServices.svc/RedeemOrderCode");
inline const QString ProdPath = QStringLiteral("/AveaAvantaj/WS/PROD/Avantaj.asmx");
inline const QString TestPath = QStringLiteral("/AveaAvantaj/WS/Avantaj.asmx");
inline const QString MilesPath = QStringLiteral("/MilesAndSmiles/GeneratePromo");
