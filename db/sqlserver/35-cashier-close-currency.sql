-- The drawer of a closing counted per currency, for the park's SQL Server: the same table,
-- difference rule and lira row as db/park/35-cashier-close-currency.sql builds on PostgreSQL.
-- Run once by the park's IT before booths with the per-currency closing go live; it changes no
-- existing column. The park's view VW_TOUR_SALES_KASA must gain the two columns at the end.
SET XACT_ABORT ON;
BEGIN TRANSACTION;

CREATE TABLE PACKAGETOUR_CASHIER_CLOSE_CURRENCY (
    ID          INT IDENTITY(1, 1) PRIMARY KEY,
    CLOSEID     INT NOT NULL REFERENCES PACKAGETOUR_CASHIER_CLOSE (ID) ON DELETE CASCADE,
    CURRENCY    CHAR(3) NOT NULL,
    COUNTED     DECIMAL(14, 2) NOT NULL DEFAULT 0 CHECK (COUNTED >= 0),
    DELIVERED   DECIMAL(14, 2) NOT NULL DEFAULT 0 CHECK (DELIVERED >= 0),
    EXPECTED    DECIMAL(14, 2),
    -- COUNTED + DELIVERED - EXPECTED (positive: more cash than expected), NULL until the
    -- expected amount has been fetched.
    DIFFERENCE  AS CAST(COUNTED + DELIVERED - EXPECTED AS DECIMAL(15, 2)) PERSISTED,
    CONSTRAINT UX_PACKAGETOUR_CASHIER_CLOSE_CURRENCY UNIQUE (CLOSEID, CURRENCY)
);
GO

-- The lira row follows every write of its closing, so that reports read every currency alike.
CREATE TRIGGER TR_PACKAGETOUR_CASHIER_CLOSE_LIRA_ROW ON PACKAGETOUR_CASHIER_CLOSE
AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    MERGE PACKAGETOUR_CASHIER_CLOSE_CURRENCY AS T
    USING (SELECT I.ID, CAST(I.CASHTOTAL AS DECIMAL(14, 2)) AS COUNTED,
                  CAST(ROUND(I.SUBTOTAL, 2) AS DECIMAL(14, 2)) AS DELIVERED,
                  CASE WHEN I.ZCASH IS NULL AND I.ZCREDIT IS NULL THEN NULL
                       ELSE CAST(ROUND(ISNULL(I.ZCASH, 0) + I.ADVANCE, 2) AS DECIMAL(14, 2))
                  END AS EXPECTED
           FROM inserted I) AS S
    ON T.CLOSEID = S.ID AND T.CURRENCY = 'TRY'
    WHEN MATCHED THEN
        UPDATE SET COUNTED = S.COUNTED, DELIVERED = S.DELIVERED, EXPECTED = S.EXPECTED
    WHEN NOT MATCHED THEN
        INSERT (CLOSEID, CURRENCY, COUNTED, DELIVERED, EXPECTED)
        VALUES (S.ID, 'TRY', S.COUNTED, S.DELIVERED, S.EXPECTED);
END
GO

COMMIT TRANSACTION;
GO

-- VW_TOUR_SALES_KASA: the two columns the per-currency closing reads, beside the park's own.
-- In each branch of the view:
--   sales     DOVIZ = ISNULL(C.CODE3, 'TRY') over LEFT JOIN STDCURCODE C ON C.ID = R.PAYMENTCASH_CURR;
--             DovizNakit = CASE WHEN ISNULL(C.CODE3, 'TRY') = 'TRY' THEN ISNULL(R.PAYMENTCASH, 0)
--                               ELSE ISNULL(R.PAYMENTCASH_CURRAMOUNT, 0) END;
--             and Nakit counts lira cash only: CASE WHEN ISNULL(C.CODE3, 'TRY') = 'TRY'
--                               THEN ISNULL(R.PAYMENTCASH, 0) ELSE 0 END
--   refunds   as 36-refund-method.sql describes (by the way the money went back)
--   expense   DOVIZ = ISNULL(E.CURRENCY, 'TRY'),
--   slips     DovizNakit = -ROUND(ISNULL(E.AMOUNT, 0) * (100 - ISNULL(E.VATPERCENT, 0)) / 100, 2)
-- db/park/70-views.sql shows the whole view as the tests run it.
