-- One live holder per card number, for the park's SQL Server: what
-- db/park/40-live-card-numbers.sql gives PACKAGETOUR_RESERVATION_GUEST on PostgreSQL. Run once
-- by the park's IT. The booth stores card numbers trimmed and upper-cased and compares them so;
-- the column below holds that form of every row, also of rows stored before, in a binary
-- collation so that the server's Turkish rules do not make "i" an "İ".
--
-- Numbers held by more than one live holder today stop the index; they are listed first and
-- must be settled (one holder disabled) before the script is run again.
SET XACT_ABORT ON;

SELECT UPPER(LTRIM(RTRIM(CARDNO)) COLLATE Latin1_General_BIN) AS CARDNO, COUNT(*) AS HOLDERS
FROM PACKAGETOUR_RESERVATION_GUEST
WHERE ISDISABLED = 0 AND CARDNO <> ''
GROUP BY UPPER(LTRIM(RTRIM(CARDNO)) COLLATE Latin1_General_BIN)
HAVING COUNT(*) > 1;
GO

BEGIN TRANSACTION;

ALTER TABLE PACKAGETOUR_RESERVATION_GUEST ADD
    CARDNO_NUMARA AS UPPER(LTRIM(RTRIM(CARDNO)) COLLATE Latin1_General_BIN) PERSISTED;
GO

-- A blank-only number equals '' on SQL Server, so it is never taken either.
CREATE UNIQUE INDEX UX_PACKAGETOUR_RESERVATION_GUEST_LIVE_CARDNO
    ON PACKAGETOUR_RESERVATION_GUEST (CARDNO_NUMARA)
    WHERE ISDISABLED = 0 AND CARDNO <> '';
GO

COMMIT TRANSACTION;
