/*
 * Loads the cash report template with the current connections, user and booth, and passes it to
 * the preview or the designer.
 */
#include "closing/KasaRaporu.h"

#include "app/MainState.h"
#include "report/ReportOutput.h"

using namespace Qt::StringLiterals;

KasaRaporu::KasaRaporu(MainState &state, ReportOutput &output)
    : m_state(state)
    , m_runner(state.AppDizin + u"NeskFr3"_s)
    , m_output(output)
{
    m_runner.setPrompt(&state.prompt);
}

ReportTemplate KasaRaporu::load()
{
    // Set anew on every load, so that the report uses the user and booth of that moment.
    m_runner.setConnections(&m_state.connections.DB, &m_state.connections.uniDb);
    m_runner.setUser(m_state.FUserName, m_state.FUserId);
    m_runner.setBooth(m_state.FNeskNo, m_state.FPortalId);
    return m_runner.load(SablonAdi);
}

void KasaRaporu::Goster()
{
    const ReportTemplate report = load();
    m_output.preview(m_runner.prepare(report), {});
}

void KasaRaporu::Tasarla()
{
    // Comes first, so that a refused user does not even load the template.
    m_state.gates.require(AuthorityGates::Gate::KasaRaporuTasarla, m_state.FAdminLevel);
    m_output.design(
        load(), [this](const ReportTemplate &report) { return m_runner.prepare(report); });
}
