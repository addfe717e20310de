#pragma once

#include "data/RecordSet.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QPair>
#include <QStringList>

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

    // What the change lists hold, for the dataset transaction and for checks.
    const QList<qint32> &deletedRecords() const { return FDeletedRecords; }
    const QList<QByteArray> &insertedRecords() const { return FInsertedRecords; }
    const QList<QByteArray> &updatedRecords() const { return FUpdatedRecords; }
    const QList<QPair<qint64, QString>> &modifiedFields() const { return FModifiedFields; }

protected:
    QString updateTableName() const override;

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
    void doBeforePost() override;
    void doBeforeScroll() override;
    void doOnNewRecord() override;

private:
    friend class TDDTransaction;

    bool transactionReadOnly() const;
    bool keyTakesCounter() const;
    QVariant sessionValue(const QString &name) const;
    void useDefaultConnection();
    void show(const QString &text) const;
    void clearChangeLists();

    QList<qint32> FDeletedRecords;
    QList<QByteArray> FInsertedRecords;
    QList<QByteArray> FUpdatedRecords;
    QList<qint32> FDelRecords;
    QList<QByteArray> FInsRecords;
    QList<QByteArray> FUpdRecords;
    QByteArray FLastPostBookmark;
    std::optional<QStringList> Fmdfields;
    QList<QPair<qint64, QString>> FModifiedFields;
    bool FIsNewRow = false;
    qint32 FDisableScrollEvents = 0;
    std::optional<QVariant> FDeleteRecId;
    QByteArray FDeleteRecBM;

    TDDTransaction *m_transaction = nullptr;
    Prompt *m_prompt = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::TEFilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::TUpdateKinds)
