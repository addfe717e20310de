/*
 * Moves three connection strings between their scrambled form in Database.ini and the text a
 * person edits. load unscrambles and masks them; save puts back the passwords still masked, then
 * scrambles and writes. One pattern finds the password in both directions, so masking and
 * restoring agree on where it starts and ends.
 */
#include "app/ConnectionDefinition.h"

#include "app/ConfigStore.h"
#include "data/InvertText.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// "Password=…" / "PWD=…" up to the next semicolon (quoted values included).
const QRegularExpression passwordPattern(
    u"((?:^|;)\\s*(?:Password|PWD)\\s*=\\s*)(\"(?:[^\"]|\"\")*\"|'(?:[^']|'')*'|[^;]*)"_s,
    QRegularExpression::CaseInsensitiveOption);

QString passwordOf(const QString &connectionString)
{
    // Group 2 is the value with any quotes around it, so a restored password keeps its quoting.
    const auto match = passwordPattern.match(connectionString);
    return match.hasMatch() ? match.captured(2) : QString();
}

} // namespace

QString ConnectionDefinition::maskPassword(const QString &connectionString)
{
    QString result = connectionString;
    const auto match = passwordPattern.match(result);
    // An empty password stays visibly empty. Otherwise "Server=a;PWD=x;Database=b" becomes
    // "Server=a;PWD=********;Database=b", and the mask's fixed length does not tell the real one.
    if (match.hasMatch() && !match.captured(2).isEmpty())
        result.replace(match.capturedStart(2), match.capturedLength(2), QString::fromUtf16(Mask));
    return result;
}

QString ConnectionDefinition::restorePassword(const QString &edited, const QString &stored)
{
    QString result = edited;
    const auto match = passwordPattern.match(result);
    // Only an exact mask is replaced; a password that was retyped or emptied is taken as typed.
    if (match.hasMatch() && match.captured(2) == QString::fromUtf16(Mask))
        result.replace(match.capturedStart(2), match.capturedLength(2), passwordOf(stored));
    return result;
}

ConnectionDefinition::Strings ConnectionDefinition::stored() const
{
    // The order must match the fields of Strings: main, uni, ent.
    return {InvertText(m_config.ReadDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, {})),
            InvertText(m_config.ReadDatabaseIni(u"Uni Sql Server Params"_s, u"Param1"_s, {})),
            InvertText(m_config.ReadDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s, {}))};
}

ConnectionDefinition::Strings ConnectionDefinition::load() const
{
    const Strings s = stored();
    return {maskPassword(s.main), maskPassword(s.uni), maskPassword(s.ent)};
}

void ConnectionDefinition::save(const Strings &edited)
{
    // Taken from stored, not load, because load would return the mask in place of the passwords.
    const Strings old = stored();
    m_config.WriteDatabaseIni(u"Sql Server Params"_s, u"Param1"_s,
                              InvertText(restorePassword(edited.main, old.main)));
    m_config.WriteDatabaseIni(u"Uni Sql Server Params"_s, u"Param1"_s,
                              InvertText(restorePassword(edited.uni, old.uni)));
    m_config.WriteDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s,
                              InvertText(restorePassword(edited.ent, old.ent)));
}
