-- Fills the park database with sold reservations, guests, turnstile passages and basket
-- profiles for :days days ending today, about :guests guests a day, from the products,
-- prices, users, booths and agencies already defined for portal :portal. Run through
-- db/generate-sales (or included by the demo data); the psql variables days, guests, portal
-- and seed must be set.
--
-- The history does not take from the products' quotas: a quota is what is left to sell.
\set ON_ERROR_STOP 1
\o /dev/null
BEGIN;
SELECT setseed(:seed);
-- The rows are consistent by construction; a superuser skips the foreign-key triggers, which
-- would otherwise take most of the time of a million rows.
SELECT rolsuper AS gen_superuser FROM pg_roles WHERE rolname = current_user \gset
\if :gen_superuser
SET LOCAL session_replication_role = replica;
\endif

CREATE TEMP TABLE gen_products ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY T.ID) AS idx, T.ID, T.PLU, T.ISCARDREQUIRED, T.VALIDPERIOD,
       R.ADULTPRICE, COALESCE(R.CHILDPRICE, R.ADULTPRICE) AS CHILDPRICE,
       COALESCE(R.BABYPRICE, 0) AS BABYPRICE
FROM PACKAGETOUR T
JOIN LATERAL (SELECT * FROM PACKAGETOUR_EXCURSIONRATES E
              WHERE E.PACKAGETOURID = T.ID AND E.ISDELETED = 0 AND E.PORTALSELLERID IS NULL
                AND E.MARKETID IS NULL AND E.TICKETTYPEID IS NULL AND E.CAMPAIGNID IS NULL
                AND E.ADULTPRICE IS NOT NULL
              ORDER BY E.ID LIMIT 1) R ON true
WHERE T.PORTALID = :portal AND T.ISDELETED = 0 AND T.QUOTA IS NOT NULL;

CREATE TEMP TABLE gen_users ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY U.ID) AS idx, U.ID, U.ADMINLEVEL FROM STDUSER U
WHERE U.PORTALID = :portal AND U.ISDELETED = 0 AND U.ISDISABLED = 0 AND U.ADMINLEVEL >= 1;

CREATE TEMP TABLE gen_booths ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY B.ID) AS idx, B.BOOTHNO::integer AS BOOTHNO
FROM TOUR_PARK_BOOTH B
WHERE B.PORTALID = :portal AND B.ISDISABLED = 0 AND B.BOOTHNO ~ '^[0-9]+$' AND B.BOOTHNO <> '1024';

CREATE TEMP TABLE gen_sellers ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY S.ID) AS idx, S.ID FROM PORTAL_SELLER S
WHERE S.PORTALID = :portal AND S.ISDELETED = 0 AND S.ISDISABLED = 0;

SELECT (SELECT COUNT(*) FROM gen_products) AS n_products, (SELECT COUNT(*) FROM gen_users) AS n_users,
       (SELECT COUNT(*) FROM gen_booths) AS n_booths, (SELECT COUNT(*) FROM gen_sellers) AS n_sellers,
       (SELECT COALESCE(MAX(ID), 0) FROM PACKAGETOUR_RESERVATION) AS res_base,
       (SELECT COALESCE(MAX(ID), 0) FROM BASKET_PROFILE) AS basket_base,
       substr(md5(random()::text), 1, 14) AS uid_prefix,
       ceil(:guests / 2.6)::integer AS per_day
\gset

-- GUIDs of the generated rows: a random prefix per run and a running number, so that the
-- unique indexes on them grow at one place instead of splitting pages all over.
CREATE FUNCTION pg_temp.gen_uid(prefix text, kind integer, n bigint) RETURNS uuid
    LANGUAGE sql IMMUTABLE AS $$
    SELECT (prefix || lpad(to_hex(kind), 2, '0') || lpad(to_hex(n), 16, '0'))::uuid
$$;

-- A PNR drawn from the row's number: a bijection of the number onto six characters of the
-- PNR alphabet, so generated codes are unique among themselves.
CREATE FUNCTION pg_temp.gen_pnr(n bigint) RETURNS char(6) LANGUAGE sql IMMUTABLE AS $$
    SELECT (substr('ABCDEFGHJKLMNPRSTUVYZ23456789', 1 + (((n * 387420489 + 7777777) % 594823321) / 20511149 % 29)::integer, 1)
            || substr('ABCDEFGHJKLMNPRSTUVYZ23456789', 1 + (((n * 387420489 + 7777777) % 594823321) / 707281 % 29)::integer, 1)
            || substr('ABCDEFGHJKLMNPRSTUVYZ23456789', 1 + (((n * 387420489 + 7777777) % 594823321) / 24389 % 29)::integer, 1)
            || substr('ABCDEFGHJKLMNPRSTUVYZ23456789', 1 + (((n * 387420489 + 7777777) % 594823321) / 841 % 29)::integer, 1)
            || substr('ABCDEFGHJKLMNPRSTUVYZ23456789', 1 + (((n * 387420489 + 7777777) % 594823321) / 29 % 29)::integer, 1)
            || substr('ABCDEFGHJKLMNPRSTUVYZ23456789', 1 + (((n * 387420489 + 7777777) % 594823321) / 1 % 29)::integer, 1))::char(6)
$$;
CREATE TEMP TABLE gen_res ON COMMIT DROP AS
SELECT X.ID, X.day, X.a, X.c, X.b, X.r_pay, X.r_time, X.kk, pg_temp.gen_pnr(X.ID) AS pnr,
       P.ID AS product, P.PLU AS plu, P.ISCARDREQUIRED AS iscard, P.VALIDPERIOD AS validperiod,
       P.ADULTPRICE AS adultprice, P.CHILDPRICE AS childprice, P.BABYPRICE AS babyprice,
       CASE WHEN X.r_channel < 0.08 THEN 2 WHEN U.ADMINLEVEL > 4 THEN 4 ELSE 1 END AS channel,
       CASE WHEN X.r_channel >= 0.08 THEN U.ID END AS creator,
       CASE WHEN X.r_channel >= 0.08 THEN B.BOOTHNO END AS boothno,
       S.ID AS seller,
       X.a * P.ADULTPRICE + X.c * P.CHILDPRICE + X.b * P.BABYPRICE AS total
FROM (SELECT (:res_base + (:days - 1 - D.d) * :per_day + K.k)::bigint AS ID, (CURRENT_DATE - D.d)::date AS day,
             1 + floor(random() * 3)::integer AS a, floor(random() * 2)::integer AS c,
             (random() < 0.1)::integer AS b, random() AS r_product, random() AS r_channel,
             random() AS r_user, random() AS r_booth, random() AS r_seller, random() AS r_pay,
             random() AS r_time, K.k AS kk
      FROM generate_series(0, :days - 1) AS D (d)
      CROSS JOIN generate_series(1, :per_day) AS K (k)) X
JOIN gen_products P ON P.idx = 1 + floor(X.r_product * :n_products)::integer
JOIN gen_users U ON U.idx = 1 + floor(X.r_user * :n_users)::integer
JOIN gen_booths B ON B.idx = 1 + floor(X.r_booth * :n_booths)::integer
LEFT JOIN gen_sellers S ON S.idx = 1 + floor(X.r_seller / 0.15 * :n_sellers)::integer;

-- The secondary indexes of the tables filled here are dropped for the load and built again
-- afterwards, which is several times faster than growing them row by row. The PNR index stays:
-- the load relies on it to skip a PNR already taken.
CREATE TEMP TABLE gen_indexes ON COMMIT DROP AS
SELECT I.indexrelid::regclass::text AS name, pg_get_indexdef(I.indexrelid) AS definition
FROM pg_index I
JOIN pg_class C ON C.oid = I.indrelid
WHERE C.relnamespace = current_schema()::regnamespace
  AND C.relname IN ('basket_profile', 'packagetour_reservation', 'packagetour_reservation_guest',
                    'packagetour_reservation_guest_passlog')
  AND NOT EXISTS (SELECT 1 FROM pg_constraint K WHERE K.conindid = I.indexrelid)
  AND I.indexrelid::regclass::text <> 'ux_packagetour_reservation_pnr';
DO $$
DECLARE
    i record;
BEGIN
    FOR i IN SELECT name FROM gen_indexes LOOP
        EXECUTE format('DROP INDEX %s', i.name);
    END LOOP;
END
$$;

INSERT INTO BASKET_PROFILE (ID, UID, CREATEDATE, PORTALID, STATUS, BASKETTOTAL,
                            BASKETTOTALCURRENCYID, BASKETNAME, HOTELID, LANGUAGE, INSTALLMENT,
                            NAME, SURNAME, EMAIL)
SELECT :basket_base + (G.ID - :res_base), pg_temp.gen_uid(:'uid_prefix', 1, G.ID),
       LEAST(G.day + interval '9 hours' + G.r_time * interval '9 hours', LOCALTIMESTAMP),
       :portal, 3, G.total, 142, 'Satış ' || G.ID, 0, 'TR',
       CASE WHEN G.r_pay >= 0.6 AND G.r_pay < 0.95 THEN (ARRAY[0, 0, 0, 2, 3, 6])[1 + G.kk % 6] END,
       CASE WHEN G.channel = 2 THEN (ARRAY['Ayşe', 'Mehmet', 'Zeynep', 'Mustafa', 'Elif', 'Ahmet', 'Fatma', 'Emre'])[1 + G.kk % 8] END,
       CASE WHEN G.channel = 2 THEN (ARRAY['Yılmaz', 'Kaya', 'Demir', 'Şahin', 'Çelik', 'Yıldız', 'Aydın', 'Öztürk'])[1 + G.kk % 8] END,
       CASE WHEN G.channel = 2 THEN 'misafir' || G.ID || '@example.com' END
FROM gen_res G;

INSERT INTO PACKAGETOUR_RESERVATION (
    ID, UID, PORTALID, PNR, OPERATIONID, BASKETPROFILEID, PACKAGETOURID, PORTALSELLERID, MARKETID,
    SALECHANNEL, BOOTHNO, CREATORID, TCCITIZEN, TOURSTART, TOUREND, ADULT, CHILD, BABY, TOTAL,
    RESPRICE_LAST, CHARGED_AMOUNT, CHARGED_CURCODE, SALECURRENCY, INCOMETYPE,
    PAYMENTCASH, PAYMENTCARD, PAYMENTOPEN, HTID, KKARTNO, CREATIONDATE, CREATION_DATE)
SELECT G.ID, pg_temp.gen_uid(:'uid_prefix', 2, G.ID), :portal, G.pnr, G.ID, :basket_base + (G.ID - :res_base), G.product,
       G.seller, CASE WHEN G.kk % 7 = 0 THEN 1453 ELSE 1444 END, G.channel, G.boothno, G.creator,
       CASE WHEN G.kk % 7 = 0 THEN 0 ELSE 1 END, G.day, G.day + (G.validperiod - 1) * interval '1 day',
       G.a, G.c, G.b, G.total, G.total, G.total, 'TRY', 'TRY',
       CASE WHEN G.iscard = 1 THEN 0 ELSE 2 END,
       CASE WHEN G.channel <> 2 AND G.seller IS NULL AND G.r_pay < 0.6 THEN G.total ELSE 0 END,
       CASE WHEN G.channel = 2 OR (G.seller IS NULL AND G.r_pay >= 0.6) THEN G.total ELSE 0 END,
       CASE WHEN G.channel <> 2 AND G.seller IS NOT NULL THEN G.total ELSE 0 END,
       CASE WHEN G.channel = 2 THEN (G.ID % 2000000000)::integer END,
       CASE WHEN G.channel = 2 THEN '4543' || lpad((G.ID * 7919 % 1000000000000)::text, 12, '0') END,
       G.day, LEAST(G.day + interval '9 hours' + G.r_time * interval '9 hours', LOCALTIMESTAMP)
FROM gen_res G
ON CONFLICT (PNR) DO NOTHING;

INSERT INTO PACKAGETOUR_RESERVATION_GUEST (
    RESID, PORTALID, UID, TYPE, NAME, SURNAME, IDNO, EMAIL, PHONE, CARDNO, TCCITIZEN, VALIDEND,
    BIRTHDATE, PERSON_AMOUNT, SORTORDER, CREATION_DATE)
SELECT G.ID, :portal, pg_temp.gen_uid(:'uid_prefix', 3, G.ID * 8 + N.s),
       CASE WHEN N.s <= G.a THEN 'ADULT' WHEN N.s <= G.a + G.c THEN 'CHILD' ELSE 'BABY' END,
       (ARRAY['Ayşe', 'Mehmet', 'Zeynep', 'Mustafa', 'Elif', 'Ahmet', 'Fatma', 'Emre', 'Deniz',
              'Can', 'Selin', 'Burak', 'Ece', 'Oğuz', 'İrem', 'Kerem'])[1 + (G.ID * 3 + N.s) % 16],
       (ARRAY['Yılmaz', 'Kaya', 'Demir', 'Şahin', 'Çelik', 'Yıldız', 'Aydın', 'Öztürk', 'Arslan',
              'Doğan', 'Kılıç', 'Aslan', 'Çetin', 'Koç', 'Kurt', 'Özdemir'])[1 + (G.ID * 5 + N.s) % 16],
       CASE WHEN G.iscard = 1 THEN (10000000000 + (G.ID * 7 + N.s) % 89999999999)::text END,
       CASE WHEN G.iscard = 1 AND N.s <= G.a THEN 'kart' || G.ID || '.' || N.s || '@example.com' END,
       CASE WHEN G.iscard = 1 AND N.s <= G.a THEN '05' || lpad(((G.ID * 7 + N.s) % 1000000000)::text, 9, '0') END,
       CASE WHEN G.iscard = 1 THEN upper(to_hex(2684354560 + G.ID * 7 + N.s)) END,
       CASE WHEN G.kk % 7 = 0 THEN 0 ELSE 1 END,
       CASE WHEN G.iscard = 1 THEN G.day + (G.validperiod - 1) * interval '1 day' END,
       CASE WHEN G.iscard = 1 THEN date '1960-01-01' + ((G.ID * 7 + N.s) % 20000)::integer END,
       CASE WHEN N.s <= G.a THEN G.adultprice WHEN N.s <= G.a + G.c THEN G.childprice ELSE G.babyprice END,
       N.s, LEAST(G.day + interval '9 hours' + G.r_time * interval '9 hours', LOCALTIMESTAMP)
FROM gen_res G
CROSS JOIN LATERAL generate_series(1, G.a + G.c + G.b) AS N (s)
WHERE EXISTS (SELECT 1 FROM PACKAGETOUR_RESERVATION R WHERE R.ID = G.ID AND R.PNR = G.pnr);

-- About half of the past tickets and cards went through a turnstile on their visit day.
INSERT INTO PACKAGETOUR_RESERVATION_GUEST_PASSLOG (RESGUESTID, TURNSTILENO, LOGTIME)
SELECT PRG.ID, 1 + (PRG.ID % 12)::integer,
       R.TOURSTART + interval '9 hours' + (PRG.ID % 480) * interval '1 minute'
FROM PACKAGETOUR_RESERVATION_GUEST PRG
JOIN PACKAGETOUR_RESERVATION R ON R.ID = PRG.RESID
WHERE R.ID > :res_base AND R.TOURSTART < CURRENT_DATE AND PRG.ID % 2 = 0;

SET LOCAL maintenance_work_mem = '256MB';
DO $$
DECLARE
    i record;
BEGIN
    FOR i IN SELECT definition FROM gen_indexes LOOP
        EXECUTE i.definition;
    END LOOP;
END
$$;

SELECT setval(pg_get_serial_sequence('packagetour_reservation', 'id'),
              (SELECT MAX(ID) FROM PACKAGETOUR_RESERVATION));
SELECT setval(pg_get_serial_sequence('basket_profile', 'id'), (SELECT MAX(ID) FROM BASKET_PROFILE));
COMMIT;
\o
