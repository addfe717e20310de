#pragma once

#include "report/ReportRunner.h"

#include <QStringList>

#include <functional>
#include <optional>

class MainState;
class ReportOutput;

// The report chooser: the templates of the program folder's "FR3", each open to the users
// whose level reaches the digit its name begins with (1 for other names), shown in the
// preview or opened in the designer; a new template is made there too. Before a template runs,
// the ADO queries of its data page get a command time-out of at least 300 seconds.
class RaporSecimi
{
public:
    static constexpr int EnAzZamanAsimi = 300;

    RaporSecimi(MainState &state, ReportOutput &output);

    // Asks where a new template goes; the window starts its dialog in the folder.
    std::function<std::optional<QString>(const QString &folder, const QString &title)> dosyaSec;

    QString klasor() const;
    // The file names in the folder, sorted.
    QStringList dosyalar() const;

    bool gosterilebilir() const;
    bool tasarlanabilir() const;
    bool olusturulabilir() const;

    // Nothing happens without a file. Throws NeskError below the file's level and ReportError
    // (naming the file) for a file that is not a template or fails to run.
    void Goster(const QString &fileName);
    void Tasarla(const QString &fileName);
    // Asks for the new template's name in the folder and opens the designer on an empty
    // template there. False when the person cancelled.
    bool Olustur();

    // When the first page is the data page, every ADO query on it whose command time-out is
    // below 300 seconds gets 300; larger values and other kinds of query stay.
    static void zamanAsimlariniYukselt(ReportTemplate &report);

private:
    ReportTemplate yukle(const QString &fileName);

    MainState &m_state;
    ReportOutput &m_output;
    ReportRunner m_runner;
};
