/*
 * Translates messages through two tables: LANGSENT holds the sentences in upper-cased key form,
 * LANGSENTD their translations by language. A sentence not met before is entered on the spot, so
 * the tables fill through use. TranslateSentence wraps the look-up so that a NeskError yields the
 * untranslated message, and a savepoint keeps such a failure from spoiling a transaction the
 * caller has open.
 */
#include "data/ddset/SentenceTranslation.h"

#include "data/Connection.h"
#include "data/NeskError.h"

#include <QSqlQuery>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace {

// Only a to z are raised: Turkish letters stay as the message has them.
QString sentenceKey(const QString &message)
{
    // "Kayıt yok" becomes "KAYıT YOK"; QString's toUpper() would raise the ı too and so produce a
    // different key.
    QString key = message;
    for (QChar &c : key)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

// This look-up can write: a new sentence costs two inserts, a known sentence in a new language
// one.
QString lookUp(Connection &connection, const QString &language, const QString &key)
{
    const SqlDialect dialect = connection.dialect();
    QSqlQuery sentence
        = connection.execute(u"SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = ?"_s, {key});
    QVariant id;
    if (sentence.next()) {
        id = sentence.value(0);
    } else {
        QSqlQuery inserted = connection.execute(
            dialect.insertReturningIdentity(
                u"INSERT INTO LANGSENT (LANGSENT, FORMNAME, COMPNAME) VALUES (?, ?, ?)"_s,
                u"LANGSENTID"_s),
            {key, QString(u""_s), QString(u""_s)});
        if (!inserted.next())
            throw NeskError(u"LANGSENT satırının kimliği okunamadı"_s);
        id = inserted.value(0);
    }
    QSqlQuery translation = connection.execute(
        u"SELECT TRANSLATION FROM LANGSENTD WHERE LANGCODE = ? AND LANGSENTID = ?"_s,
        {language, id});
    if (translation.next())
        return translation.value(0).toString();
    // The key stands in as the translation, so until the row is changed this language shows the
    // sentence in its upper-cased form.
    connection.execute(
        u"INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION) VALUES (?, ?, ?)"_s,
        {id, language, key});
    return key;
}

} // namespace

QString TranslateSentence(Connection &connection, const QString &language, const QString &message)
{
    if (language.isEmpty() || language.compare(u"TR"_s, Qt::CaseInsensitive) == 0)
        return message;
    const SqlDialect dialect = connection.dialect();
    const bool inTransaction = connection.inTransaction();
    const QString point = u"nesk_sentence"_s;
    try {
        // On PostgreSQL one failed statement makes the server refuse the rest of the transaction;
        // going back to this point lifts that.
        if (inTransaction)
            connection.execute(dialect.savepoint(point));
        const QString result = lookUp(connection, language, sentenceKey(message));
        if (inTransaction && !dialect.releaseSavepoint(point).isEmpty())
            connection.execute(dialect.releaseSavepoint(point));
        return result;
    } catch (const NeskError &e) {
        qWarning().noquote() << u"Mesaj çevrilemedi (%1): %2"_s.arg(language, e.text());
        // The rollback can fail as well, for instance when setting the savepoint was what failed.
        // Swallowing that error lets the caller still get its message.
        try {
            if (inTransaction)
                connection.execute(dialect.rollbackToSavepoint(point));
        } catch (const NeskError &) {
            // The caller's transaction reports its own state at its next statement.
        }
        return message;
    }
}
