#pragma once

#include "report/ReportRunner.h"

class MainState;
class ReportOutput;

// "Kasa Raporu" and "Kasa Raporu Tasarla": the cash report template of the template folder in
// the preview or in the designer. The template runs its own queries with the logged-in user
// and the booth as its variables. A missing or broken template ends the action with a
// ReportError that names the file.
class KasaRaporu
{
public:
    static inline const QString SablonAdi = QStringLiteral("KasaDovizli.fr3");

    // The template comes from the folder "NeskFr3" beside the program.
    KasaRaporu(MainState &state, ReportOutput &output);

    void Goster();
    // Throws NeskError below the authority level of the designer.
    void Tasarla();

private:
    ReportTemplate load();

    MainState &m_state;
    ReportRunner m_runner;
    ReportOutput &m_output;
};
