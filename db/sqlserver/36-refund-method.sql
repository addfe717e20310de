-- How a refund's money went back, for the park's SQL Server: the same columns as
-- db/park/30-sales.sql gives PACKAGETOUR_RESERVATION_REFUND on PostgreSQL. Run once by the
-- park's IT; existing rows become lira cash refunds, which is how they were counted until now.
--   METHOD      1 cash, 2 back to the card, 3 back to the agency's open account
--   CURR        STDCURCODE id of the cash refund's currency (142 lira; lira for card and open
--               account)
--   CURRAMOUNT  the cash refund in that currency; AMOUNT stays the lira amount
SET XACT_ABORT ON;
BEGIN TRANSACTION;

ALTER TABLE PACKAGETOUR_RESERVATION_REFUND ADD
    METHOD      SMALLINT NOT NULL
                CONSTRAINT DF_PACKAGETOUR_RESERVATION_REFUND_METHOD DEFAULT 1
                CONSTRAINT CK_PACKAGETOUR_RESERVATION_REFUND_METHOD CHECK (METHOD IN (1, 2, 3)),
    CURR        INT NOT NULL CONSTRAINT DF_PACKAGETOUR_RESERVATION_REFUND_CURR DEFAULT 142,
    CURRAMOUNT  DECIMAL(18, 4) NULL;
GO

ALTER TABLE PACKAGETOUR_RESERVATION_REFUND ADD
    CONSTRAINT CK_PACKAGETOUR_RESERVATION_REFUND_CURR CHECK (METHOD = 1 OR CURR = 142);
GO

COMMIT TRANSACTION;
GO

-- SP_CANCEL_PACKAGETOUR_RESERVATION writes one row per refunded guest and way, as the
-- PostgreSQL function in db/park/60-sale.sql does: first to the card up to the sale's card
-- payment not yet refunded, then to the open account likewise, then cash in the sale's cash
-- currency (PAYMENTCASH_CURR, at the sale's rate PAYMENTCASH_CURRAMOUNT / PAYMENTCASH, the last
-- part exactly what is left), the rest lira cash; MSJ names what is not lira cash.
--
-- VW_TOUR_SALES_KASA, refunds branch (LEFT JOIN STDCURCODE C ON C.ID = F.CURR):
--   Nakit       CASE WHEN F.METHOD = 1 AND ISNULL(C.CODE3, 'TRY') = 'TRY' THEN -F.AMOUNT ELSE 0 END
--   KKarti      CASE WHEN F.METHOD = 2 THEN -F.AMOUNT ELSE 0 END
--   AcikHesap   CASE WHEN F.METHOD = 3 THEN -F.AMOUNT ELSE 0 END
--   DOVIZ       ISNULL(C.CODE3, 'TRY')
--   DovizNakit  CASE WHEN F.METHOD = 1 THEN -ISNULL(F.CURRAMOUNT, F.AMOUNT) ELSE 0 END
