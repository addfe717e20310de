/*
 * Runs, designs and creates report templates from the program's FR3 folder. Showing and designing
 * both go through yukle, which checks the file's level, hands the runner the current connections,
 * user and booth, and raises short query time-outs. Goster then prepares the report on the read
 * connection and passes the result to the preview, while Tasarla and Olustur give the designer a
 * callback that prepares whatever has been edited.
 */
#include "reports/RaporSecimi.h"

#include "app/MainState.h"
#include "data/AuthorityGates.h"
#include "data/Prompt.h"
#include "report/ReportOutput.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The data page stands before the report page because zamanAsimlariniYukselt looks at the first
// page only; queries added to it in the designer then get the longer time-out.
const QByteArray BosSablon = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<TfrxReport Version="5.1.5" PrintOptions.ShowDialog="True" ScriptText.Text="begin&#13;&#10;&#13;&#10;end.">
  <Datasets/>
  <Variables/>
  <TfrxDataPage Name="Data"/>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" Orientation="poPortrait" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10"/>
</TfrxReport>
)";

} // namespace

RaporSecimi::RaporSecimi(MainState &state, ReportOutput &output)
    : m_state(state)
    , m_output(output)
    , m_runner(state.AppDizin + u"FR3"_s)
{
    m_runner.setPrompt(&state.prompt);
    dosyaSec = [this](const QString &, const QString &title) {
        return m_state.prompt.chooseFile(title, u"Rapor Şablonları (*.fr3)"_s, true);
    };
}

QString RaporSecimi::klasor() const
{
    return m_state.AppDizin + u"FR3"_s;
}

QStringList RaporSecimi::dosyalar() const
{
    return QDir(klasor()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool RaporSecimi::gosterilebilir() const
{
    return m_state.gates.allows(AuthorityGates::Gate::ReportShow, m_state.FAdminLevel);
}

bool RaporSecimi::tasarlanabilir() const
{
    return m_state.gates.allows(AuthorityGates::Gate::ReportDesign, m_state.FAdminLevel);
}

bool RaporSecimi::olusturulabilir() const
{
    return m_state.gates.allows(AuthorityGates::Gate::ReportCreate, m_state.FAdminLevel);
}

// The level check comes first, so a refused file is not loaded. Time-outs are raised on the loaded
// template in memory; nothing is written back to the file here.
ReportTemplate RaporSecimi::yukle(const QString &fileName)
{
    m_state.gates.requireReportFile(fileName, m_state.FAdminLevel);
    m_runner.setConnections(&m_state.connections.DB, &m_state.connections.uniDb);
    m_runner.setUser(m_state.FUserName, m_state.FUserId);
    m_runner.setBooth(m_state.FNeskNo, m_state.FPortalId);
    ReportTemplate report = m_runner.load(fileName);
    zamanAsimlariniYukselt(report);
    return report;
}

void RaporSecimi::Goster(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const ReportTemplate report = yukle(fileName);
    // The template's queries read through the read connection, under either of its names.
    PreparedReport prepared = m_state.connections.read.run([&](Connection &db) {
        // Comparing addresses tells which connection was handed in. For the main one the usual
        // pair is kept; for another, both names point to it, so queries under either name read
        // from the same place.
        const bool primary = &db == &m_state.connections.DB;
        m_runner.setConnections(&db, primary ? &m_state.connections.uniDb : &db);
        return m_runner.prepare(report);
    });
    // Puts the usual pair back, so the runner does not keep pointing at the connection chosen for
    // this one run.
    m_runner.setConnections(&m_state.connections.DB, &m_state.connections.uniDb);
    m_output.preview(std::move(prepared), {});
}

void RaporSecimi::Tasarla(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    m_state.gates.require(AuthorityGates::Gate::ReportDesign, m_state.FAdminLevel);
    ReportTemplate report = yukle(fileName);
    // A template that cannot run is reported before the designer opens.
    m_runner.prepare(report);
    // Edited queries may be new or have short time-outs, so they are raised again before each run,
    // on a copy that leaves the designer's template as it is. The callback captures this, so the
    // object must live as long as the designer can call it.
    m_output.design(report, [this](const ReportTemplate &edited) {
        ReportTemplate copy = edited;
        zamanAsimlariniYukselt(copy);
        return m_runner.prepare(copy);
    });
}

bool RaporSecimi::Olustur()
{
    m_state.gates.require(AuthorityGates::Gate::ReportCreate, m_state.FAdminLevel);
    QDir().mkpath(klasor());
    std::optional<QString> path = dosyaSec(klasor(), u"Rapor Oluştur"_s);
    if (!path)
        return false;
    // "Satis" becomes "Satis.fr3", while "Satis.v2" already has a suffix and stays as typed.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += u".fr3"_s;
    ReportTemplate report = ReportTemplate::fromXml(BosSablon, *path);
    // Saved before the designer opens, so the file exists even if nothing is edited.
    report.save(*path);
    // yukle is not used on this path, so the runner gets its connections, user and booth here,
    // before the callback can prepare anything.
    m_runner.setConnections(&m_state.connections.DB, &m_state.connections.uniDb);
    m_runner.setUser(m_state.FUserName, m_state.FUserId);
    m_runner.setBooth(m_state.FNeskNo, m_state.FPortalId);
    m_output.design(report, [this](const ReportTemplate &edited) {
        ReportTemplate copy = edited;
        zamanAsimlariniYukselt(copy);
        return m_runner.prepare(copy);
    });
    return true;
}

void RaporSecimi::zamanAsimlariniYukselt(ReportTemplate &report)
{
    ReportNode *first = nullptr;
    // Finds the first child that is a page of either kind, passing over nodes such as Datasets and
    // Variables.
    for (ReportNode &child : report.root().children) {
        if (child.className == u"TfrxDataPage"_s || child.className == u"TfrxReportPage"_s) {
            first = &child;
            break;
        }
    }
    if (!first || first->className != u"TfrxDataPage"_s)
        return;
    // Looks at direct children of the data page. A time-out of 120 becomes 300, 600 stays, and a
    // query without one counts as 30 and is raised.
    for (ReportNode &query : first->children) {
        if (query.className != u"TfrxADOQuery"_s)
            continue;
        // An absent time-out is the engine's default of 30 seconds.
        if (query.number(u"CommandTimeout"_s, 30) < EnAzZamanAsimi)
            query.setNumber(u"CommandTimeout"_s, EnAzZamanAsimi);
    }
}
