-- The ledger guard for the park's SQL Server: for every operation touched by a transaction,
-- cash + card + open account on its rows = the totals of its rows + the refunds paid back to
-- them, as db/park/85-ledger.sql enforces on PostgreSQL.
--
-- SQL Server has no constraint that waits for the commit, and a sale is out of balance between
-- its statements (the rows are written before their payments). So the triggers only note which
-- operations the transaction touched, and SP_PORTAL_LEDGER_CHECK checks them and is run right
-- before COMMIT: the booth runs it from its transaction's commit whenever the procedure exists
-- (SqlDialect::ledgerCheckBeforeCommit). Every other program that writes sales or refunds on
-- this server must run it before its COMMIT as well.
--
-- Run once by the park's IT (SQL Server 2016 or later: CURRENT_TRANSACTION_ID); it changes no
-- existing column.
SET XACT_ABORT ON;
BEGIN TRANSACTION;

CREATE TABLE PORTAL_LEDGER_TOUCHED (
    TRANSACTIONID  BIGINT NOT NULL,
    OPERATIONID    BIGINT NOT NULL,
    CONSTRAINT PK_PORTAL_LEDGER_TOUCHED PRIMARY KEY (TRANSACTIONID, OPERATIONID)
);
GO

CREATE INDEX IX_PACKAGETOUR_RESERVATION_REFUND_RES ON PACKAGETOUR_RESERVATION_REFUND (RESID);
GO

CREATE TRIGGER TR_PACKAGETOUR_RESERVATION_LEDGER ON PACKAGETOUR_RESERVATION
AFTER INSERT, UPDATE, DELETE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT (UPDATE(TOTAL) OR UPDATE(PAYMENTCASH) OR UPDATE(PAYMENTCARD) OR UPDATE(PAYMENTOPEN)
            OR UPDATE(OPERATIONID) OR NOT EXISTS (SELECT 1 FROM deleted)
            OR NOT EXISTS (SELECT 1 FROM inserted))
        RETURN;
    DECLARE @tran BIGINT = CURRENT_TRANSACTION_ID();
    INSERT INTO PORTAL_LEDGER_TOUCHED (TRANSACTIONID, OPERATIONID)
    SELECT DISTINCT @tran, X.OPERATIONID
    FROM (SELECT ISNULL(I.OPERATIONID, I.ID) AS OPERATIONID FROM inserted I
          UNION SELECT ISNULL(D.OPERATIONID, D.ID) FROM deleted D) X
    WHERE NOT EXISTS (SELECT 1 FROM PORTAL_LEDGER_TOUCHED T
                      WHERE T.TRANSACTIONID = @tran AND T.OPERATIONID = X.OPERATIONID);
END
GO

CREATE TRIGGER TR_PACKAGETOUR_RESERVATION_REFUND_LEDGER ON PACKAGETOUR_RESERVATION_REFUND
AFTER INSERT, UPDATE, DELETE AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @tran BIGINT = CURRENT_TRANSACTION_ID();
    INSERT INTO PORTAL_LEDGER_TOUCHED (TRANSACTIONID, OPERATIONID)
    SELECT DISTINCT @tran, ISNULL(R.OPERATIONID, R.ID)
    FROM (SELECT RESID FROM inserted UNION SELECT RESID FROM deleted) F
    JOIN PACKAGETOUR_RESERVATION R WITH (NOLOCK) ON R.ID = F.RESID
    WHERE NOT EXISTS (SELECT 1 FROM PORTAL_LEDGER_TOUCHED T
                      WHERE T.TRANSACTIONID = @tran
                        AND T.OPERATIONID = ISNULL(R.OPERATIONID, R.ID));
END
GO

-- Refuses (error 50033, the booth shows its text) when an operation the current transaction
-- touched does not add up to the kuruş; forgets the transaction's notes either way.
CREATE PROCEDURE SP_PORTAL_LEDGER_CHECK AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @tran BIGINT = CURRENT_TRANSACTION_ID();
    DECLARE @op BIGINT, @paid DECIMAL(18, 4), @sold DECIMAL(18, 4), @refunded DECIMAL(18, 4);
    SELECT TOP 1 @op = T.OPERATIONID, @paid = M.PAID, @sold = M.SOLD, @refunded = F.REFUNDED
    FROM PORTAL_LEDGER_TOUCHED T
    CROSS APPLY (SELECT ISNULL(SUM(ISNULL(R.PAYMENTCASH, 0) + ISNULL(R.PAYMENTCARD, 0)
                                   + ISNULL(R.PAYMENTOPEN, 0)), 0) AS PAID,
                        ISNULL(SUM(R.TOTAL), 0) AS SOLD
                 FROM PACKAGETOUR_RESERVATION R
                 WHERE R.OPERATIONID = T.OPERATIONID
                    OR (R.ID = T.OPERATIONID AND R.OPERATIONID IS NULL)) M
    CROSS APPLY (SELECT ISNULL(SUM(RF.AMOUNT), 0) AS REFUNDED
                 FROM PACKAGETOUR_RESERVATION_REFUND RF
                 JOIN PACKAGETOUR_RESERVATION R ON R.ID = RF.RESID
                 WHERE R.OPERATIONID = T.OPERATIONID
                    OR (R.ID = T.OPERATIONID AND R.OPERATIONID IS NULL)) F
    WHERE T.TRANSACTIONID = @tran AND ABS(M.PAID - M.SOLD - F.REFUNDED) >= 0.005
    ORDER BY T.OPERATIONID;
    DELETE FROM PORTAL_LEDGER_TOUCHED WHERE TRANSACTIONID = @tran;
    IF @op IS NOT NULL
    BEGIN
        DECLARE @message NVARCHAR(2048) = CONCAT(
            N'İşlemin ödemeleri satılan ve iade edilen tutarla uyuşmuyor; hiçbir değişiklik ',
            N'kaydedilmedi. İşlem No: ', @op, N', ödeme: ', FORMAT(@paid, 'N2', 'tr-TR'),
            N' TL, satış: ', FORMAT(@sold, 'N2', 'tr-TR'), N' TL, iade: ',
            FORMAT(@refunded, 'N2', 'tr-TR'), N' TL.');
        THROW 50033, @message, 1;
    END
END
GO

COMMIT TRANSACTION;
