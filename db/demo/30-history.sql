-- Two months of sales for the finder, the closing, the receipts, the reports and the ERP
-- transfer to show, then a few rows that make their special cases visible: blacklisted card
-- holders, disabled tickets and cards, a sale with a coupon, an operation of several rows.
\set days 60
\set guests 60
\set portal 282
\set seed 0.1971
\ir ../generate-sales.sql

-- Card holders as guest masters; two of them are blacklisted.
INSERT INTO HOTEL_GUEST (PORTALID, NAME, SURNAME, NATIONALIDNO, BIRTHDATE, EMAIL, PHONE)
SELECT DISTINCT ON (G.IDNO) G.PORTALID, G.NAME, G.SURNAME, G.IDNO, G.BIRTHDATE, G.EMAIL, G.PHONE
FROM PACKAGETOUR_RESERVATION_GUEST G
WHERE G.IDNO IS NOT NULL
ORDER BY G.IDNO, G.ID;
UPDATE PACKAGETOUR_RESERVATION_GUEST G SET GUESTID = HG.ID
FROM HOTEL_GUEST HG WHERE HG.NATIONALIDNO = G.IDNO;
UPDATE HOTEL_GUEST SET BLACKLIST = 1, BLACKLISTREASON = 'Kartını başkasına kullandırdı'
WHERE ID IN (SELECT ID FROM HOTEL_GUEST ORDER BY ID LIMIT 2);
INSERT INTO HOTEL_GUEST (PORTALID, NAME, SURNAME, NATIONALIDNO, BLACKLIST, BLACKLISTREASON)
VALUES (282, 'Kara', 'Listeli', '11111111110', 1, 'Görevliye saldırı');

-- Some tickets and cards disabled by a cashier.
UPDATE PACKAGETOUR_RESERVATION_GUEST SET ISDISABLED = 1, DISABLE_REASON = 'Kayıp bildirildi'
WHERE ID % 37 = 5;

-- A coupon carried by a live sale, and a reprint of a receipt allowed by a supervisor.
UPDATE PACKAGETOUR_RESERVATION SET PROMOCODE = 'KUPON100'
WHERE ID = (SELECT MAX(ID) FROM PACKAGETOUR_RESERVATION WHERE SALECHANNEL = 1);
UPDATE PACKAGETOUR_RESERVATION SET REPRINT_RECEIPT = 1
WHERE ID IN (SELECT ID FROM PACKAGETOUR_RESERVATION WHERE SALECHANNEL = 1 ORDER BY ID DESC LIMIT 5);

-- Every second sale of today's first ten is joined to the one before it, so operations of two
-- reservation rows (payments on the first) exist. One transaction: the operations add up only
-- once both steps are done.
BEGIN;
WITH today AS (
    SELECT ID, row_number() OVER (ORDER BY ID) AS n FROM PACKAGETOUR_RESERVATION
    WHERE CREATIONDATE = CURRENT_DATE AND SALECHANNEL = 1 ORDER BY ID LIMIT 10
), pairs AS (
    SELECT B.ID, A.ID AS FIRSTID FROM today A JOIN today B ON B.n = A.n + 1 WHERE A.n % 2 = 1
)
UPDATE PACKAGETOUR_RESERVATION R
SET OPERATIONID = P.FIRSTID, PAYMENTCASH = 0, PAYMENTCARD = 0, PAYMENTOPEN = 0
FROM pairs P WHERE R.ID = P.ID;
WITH totals AS (
    SELECT OPERATIONID, SUM(TOTAL) AS TOTAL FROM PACKAGETOUR_RESERVATION
    WHERE CREATIONDATE = CURRENT_DATE GROUP BY OPERATIONID HAVING COUNT(*) > 1
)
UPDATE PACKAGETOUR_RESERVATION R SET PAYMENTCASH = T.TOTAL, PAYMENTCARD = 0, PAYMENTOPEN = 0
FROM totals T WHERE R.ID = T.OPERATIONID;
COMMIT;

-- Keys given explicitly above must not be handed out again by the identity columns.
DO $$
DECLARE
    c record;
BEGIN
    FOR c IN SELECT table_name, column_name FROM information_schema.columns
             WHERE table_schema = current_schema() AND is_identity = 'YES'
    LOOP
        EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), GREATEST((SELECT MAX(%I) FROM %I), 1))',
                       c.table_name, c.column_name, c.column_name, c.table_name);
    END LOOP;
END
$$;
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = current_schema() LOOP
        EXECUTE format('ANALYZE %I', t.tablename);
    END LOOP;
END
$$;
