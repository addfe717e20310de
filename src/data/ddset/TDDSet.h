#pragma once

#include "data/RecordSet.h"
#include "data/ddset/TableAuditLog.h"
#include "data/ddset/TableSchema.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <optional>

class Prompt;
class SqlDialect;
class TDDTransaction;

// The program's table dataset: a record set that works on one table or view. Given the table
// name and a few options it writes its own SELECT, fills new records with counters and
// defaults, normalises empty values before a post and keeps lists of what changed for the
// dataset transaction it may belong to. Forms set eTableName, eFilter, eOrder, eTop and
// reopen with CloseOpen, or set the command text by hand and open.
class TDDSet : public RecordSet
{
public:
    enum TeFilterOption { foNotUseFilter = 1, foNotUseUserFilter = 2, foNotUseSubeFilter = 4 };
    Q_DECLARE_FLAGS(TEFilterOptions, TeFilterOption)
    enum TUpdateKind { ukModify = 1, ukInsert = 2, ukDelete = 4 };
    Q_DECLARE_FLAGS(TUpdateKinds, TUpdateKind)

    explicit TDDSet(Prompt *prompt = nullptr);
    ~TDDSet() override;

    QString eTableName;
    TEFilterOptions eFilterOptions;
    // Detail field, "=", master field as a parameter: "MASTERID = :ID".
    QString eMasterDetayFilter;
    QString eFilter;
    QString eFilterUser;
    QString eFilterSube;
    QString eOrder;
    // Row limit, digits only.
    QString eTop;
    QString eColumns;
    bool eNotClrCT = false;
    bool eDistinct = false;
    bool eSubeZorunlu = false;
    bool eNotSetNumFZero = false;
    bool eNotUseWithNoLock = false;
    QString eForceIndexName;
    TUpdateKinds eAllowedUpdateKinds = TUpdateKinds(ukModify | ukInsert | ukDelete);
    bool eInitDefaultValues = false;
    bool eEmptyStringsToNull = true;

    TDDTransaction *eTransaction() const { return m_transaction; }
    // Leaves the previous transaction and joins the new one.
    void setETransaction(TDDTransaction *transaction);

    // Where messages of the dataset go; the application's default prompt when none is set.
    void setPrompt(Prompt *prompt) { m_prompt = prompt; }
    // What a dataset without a connection of its own works on (the park database) and where
    // a dataset without a prompt shows its messages. Set once by the main window.
    static void setDefaultConnection(Connection *connection);
    static void setDefaultPrompt(Prompt *prompt);

    // The statement the dataset writes for itself from its properties.
    QString SelectStatement(const SqlDialect &dialect) const;
    QString TableNameFind() const;
    int SayacBul();
    void InitDefaultValues();
    bool Clone();
    bool CloseOpen();
    void RefreshRecord();
    void RefreshWithoutBlink();
    bool HasChanges() const;
    bool HasUncommittedChanges() const;
    qint64 GetBookmarkValue() const;
    static qint64 BookmarkValue(const QByteArray &bookmark);
    void DisableScrollEvents() { ++FDisableScrollEvents; }
    void EnableScrollEvents();

    void setFilterText(const QString &text) override;
    void setFiltered(bool filtered) override;

    // The message in the session's language (SessionLanguage); unchanged without one.
    QString DDSetExcStr(const QString &message) const;
    // After a database error: lists the fields whose values the table cannot take (numbers
    // that do not read as numbers, texts longer than their field) between two marker lines.
    // The lines go to the diagnostic sink and are returned.
    QStringList CheckForInvalidData() const;
    // Where the diagnostic lines go (the host's log memo); the debug output when none is set.
    static void setDiagnosticSink(std::function<void(const QStringList &)> sink);

    // The fields the dataset was designed with; the schema adjustment brings the table
    // (eTableName) into line with them.
    QList<DesignedField> designedFields;
    // Opens; when that works widens narrow columns, when it fails adds the missing columns
    // and opens again. False when the set was open already or the first open failed.
    bool OpenFix();
    // Widens the columns narrower than their designed field, then opens.
    bool ModifyTable();
    // Adds a column for every designed field the table lacks, then opens.
    bool AlterTable();

    // What the change lists hold, for the dataset transaction and for checks. Deleted rows are
    // listed by the key they were fetched with, changed fields by the record's bookmark.
    const QVariantList &deletedRecords() const { return FDeletedRecords; }
    const QList<QByteArray> &insertedRecords() const { return FInsertedRecords; }
    const QList<QByteArray> &updatedRecords() const { return FUpdatedRecords; }
    const QList<QPair<QByteArray, QString>> &modifiedFields() const { return FModifiedFields; }
    // Audit rows of changes held on the client, written with the changes.
    const QList<AuditRow> &pendingAuditRows() const { return FPendingAudit; }

protected:
    QString updateTableName() const override;
    bool writeNeedsTransaction() const override;
    void doAfterWrite() override;

    void doAfterCancel() override;
    void doAfterClose() override;
    void doAfterDelete() override;
    void doAfterOpen() override;
    void doAfterPost() override;
    void doAfterScroll() override;
    bool doBeforeDelete() override;
    bool doBeforeEdit() override;
    bool doBeforeInsert() override;
    void doBeforeOpen() override;
    void doOpenFailed() override;
    void doBeforePost() override;
    void doBeforeScroll() override;
    void doOnNewRecord() override;

private:
    friend class TDDTransaction;

    bool transactionReadOnly() const;
    bool keyTakesCounter() const;
    QVariant sessionValue(const QString &name) const;
    void useDefaultConnection();
    // The set's connection, the default one when it has none; an error when there is neither.
    Connection &requireConnection();
    void show(const QString &text) const;
    void clearChangeLists();
    QString sessionUserName() const;
    void widenColumns(Connection &connection);
    void addColumns(Connection &connection);

    // The dataset transaction's part: write the pending lists on the connection (inside the
    // transaction's database transaction), put them back after a failure, forget them after
    // the commit.
    void writeChanges(Connection &connection);
    void restoreWrittenLists();
    void acceptWrittenChanges();
    void dropChanges();

    QVariantList FDeletedRecords;
    QList<QByteArray> FInsertedRecords;
    QList<QByteArray> FUpdatedRecords;
    QVariantList FDelRecords;
    QList<QByteArray> FInsRecords;
    QList<QByteArray> FUpdRecords;
    QByteArray FLastPostBookmark;
    std::optional<QStringList> Fmdfields;
    QList<QPair<QByteArray, QString>> FModifiedFields;
    QList<AuditRow> FPendingAudit;
    QList<AuditRow> FWrittenAudit;
    // Identities the server gave rows inserted by the running transaction post.
    QList<QPair<QByteArray, QVariant>> FInsertedKeys;
    // The audit row of the post or delete being written without cached updates.
    std::optional<AuditRow> m_auditForWrite;
    bool FIsNewRow = false;
    qint32 FDisableScrollEvents = 0;
    std::optional<QVariant> FDeleteRecId;
    QByteArray FDeleteRecBM;

    TDDTransaction *m_transaction = nullptr;
    Prompt *m_prompt = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::TEFilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::TUpdateKinds)
