#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The partner simulator (tools/partner-sim) as a separate process on free HTTP and HTTPS
// ports, with a certificate authority made for this run: the server's certificate names
// "localhost" only and is signed by that authority, which the booth trusts only when told.
class PartnerSimulator
{
public:
    PartnerSimulator();
    ~PartnerSimulator();
    PartnerSimulator(const PartnerSimulator &) = delete;
    PartnerSimulator &operator=(const PartnerSimulator &) = delete;

    // Built beside the test binary: <build>/tools/partner-sim/partner-sim.
    static QString binaryPath();

    // Makes the certificates and starts the process; false with the reason when it fails.
    bool start(QString *error);
    void stop();

    // Base addresses without a trailing slash. HTTPS goes to "localhost", as the certificate
    // says; httpsByIpBase() reaches the same server under a name the certificate lacks.
    QString httpBase() const;
    QString httpsBase() const;
    QString httpsByIpBase() const;
    // The PEM file of the authority that signed the server's certificate.
    QString caPath() const { return m_dir.filePath(QStringLiteral("ca.pem")); }

    // Replaces the answers; the simulator reads them at every request.
    void setScript(const QJsonObject &script);
    // Requests received so far, oldest first; clearJournal() forgets them.
    QList<QJsonObject> journal() const;
    void clearJournal();

private:
    bool makeCertificates(QString *error);
    QString journalPath() const { return m_dir.filePath(QStringLiteral("journal.jsonl")); }
    QString scriptPath() const { return m_dir.filePath(QStringLiteral("script.json")); }
    QString outputPath() const { return m_dir.filePath(QStringLiteral("stdout.log")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
};
