-- Procedures of the sale: campaign codes, reservation completion, the receipt list of an
-- operation and refunds.

-- A new confirmation code: six characters from an alphabet without look-alikes (no I, O, Q,
-- W, X, 0, 1). Uniqueness is the unique index on PACKAGETOUR_RESERVATION.PNR.
CREATE FUNCTION portal_new_pnr() RETURNS char(6)
    LANGUAGE sql VOLATILE AS $$
    SELECT string_agg(substr('ABCDEFGHJKLMNPRSTUVYZ23456789',
                             1 + get_byte(B.bytes, i) % 29, 1), '' ORDER BY i)::char(6)
    FROM (SELECT gen_random_bytes(6) AS bytes) B, generate_series(0, 5) AS i
$$;

-- Text as a GUID, with or without braces; NULL when it is not one.
CREATE FUNCTION portal_uuid(value text) RETURNS uuid
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN btrim(value, '{} ') ~* '^[0-9a-f]{8}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{12}$'
                THEN btrim(value, '{} ')::uuid END
$$;

-- Amount as the receipts and messages show it: Turkish separators, two decimals.
CREATE FUNCTION portal_money_text(amount numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT translate(to_char(round(amount, 2), 'FM999,999,999,990.00'), ',.', '.,')
$$;

-- Checks a campaign code for the sale screen: SUCCESS with the campaign and its person
-- limits when the code is a general code of a campaign on sale, or an unused single-use code
-- of one. Nothing is reserved; the completion consumes the code. A campaign without a person
-- maximum (NULL or 0) answers 9999, the top of the sale page's limit boxes: the booth puts the
-- answered maximum in force, and a maximum of 0 would admit no guest at all.
CREATE FUNCTION sp_portal_tour_usecampaign(portalid integer DEFAULT NULL, code text DEFAULT NULL,
                                           session text DEFAULT NULL)
    RETURNS TABLE (SUCCESS boolean, CAMPAIGNID integer, MAXPAX integer, MINPAX integer)
    LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
    found_campaign PACKAGETOUR_CAMPAIGN%ROWTYPE;
BEGIN
    IF COALESCE(sp_portal_tour_usecampaign.code, '') <> '' THEN
        SELECT C.* INTO found_campaign
        FROM PACKAGETOUR_CAMPAIGN C
        WHERE C.PORTALID = sp_portal_tour_usecampaign.portalid AND C.ISDELETED = 0
          AND (C.SELLFROM IS NULL OR C.SELLFROM <= LOCALTIMESTAMP)
          AND (C.SELLTO IS NULL OR C.SELLTO >= LOCALTIMESTAMP)
          AND (C.CODE = sp_portal_tour_usecampaign.code
               OR EXISTS (SELECT 1 FROM PACKAGETOUR_CAMPAIGN_CODE CC
                          WHERE CC.CAMPAIGNID = C.ID AND CC.CODE = sp_portal_tour_usecampaign.code
                            AND COALESCE(CC.ISUSED, 0) = 0))
        ORDER BY (C.CODE = sp_portal_tour_usecampaign.code) IS NOT TRUE, C.ID
        LIMIT 1;
    END IF;
    IF found_campaign.ID IS NULL THEN
        RETURN QUERY SELECT false, NULL::integer, 0, 0;
    ELSE
        RETURN QUERY SELECT true, found_campaign.ID, COALESCE(NULLIF(found_campaign.MAXPAX, 0), 9999),
                            COALESCE(found_campaign.MINPAX, 0);
    END IF;
END
$$;

-- Registers a partner's code as an unused single-use code of a campaign; a code already
-- registered for the campaign stays as it is. Returns the code's row.
CREATE FUNCTION sp_packagetour_campaigncode_ins(portalid integer DEFAULT NULL,
                                                campaignid integer DEFAULT NULL,
                                                code text DEFAULT NULL)
    RETURNS TABLE (ID integer, ISUSED smallint)
    LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    IF NOT EXISTS (SELECT 1 FROM PACKAGETOUR_CAMPAIGN C
                   WHERE C.ID = sp_packagetour_campaigncode_ins.campaignid
                     AND C.PORTALID = sp_packagetour_campaigncode_ins.portalid) THEN
        RAISE EXCEPTION 'campaign % does not exist on portal %',
            sp_packagetour_campaigncode_ins.campaignid, sp_packagetour_campaigncode_ins.portalid
            USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF COALESCE(sp_packagetour_campaigncode_ins.code, '') = '' THEN
        RAISE EXCEPTION 'an empty campaign code cannot be registered' USING ERRCODE = 'not_null_violation';
    END IF;
    INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED)
    VALUES (sp_packagetour_campaigncode_ins.portalid, sp_packagetour_campaigncode_ins.campaignid,
            sp_packagetour_campaigncode_ins.code, 0)
    ON CONFLICT (CAMPAIGNID, CODE) DO NOTHING;
    RETURN QUERY
        SELECT CC.ID, CC.ISUSED FROM PACKAGETOUR_CAMPAIGN_CODE CC
        WHERE CC.CAMPAIGNID = sp_packagetour_campaigncode_ins.campaignid
          AND CC.CODE = sp_packagetour_campaigncode_ins.code;
END
$$;

-- One guest of the people list of a sale line.
CREATE TYPE portal_person AS (
    position   integer,
    uid        uuid,
    type       text,
    name       text,
    surname    text,
    depart     text,
    author     text,
    idno       text,
    email      text,
    phone      text,
    cardno     text,
    is_card    boolean,
    amount     numeric,
    validend   timestamp,
    sortorder  integer,
    birthdate  timestamp
);

-- Stores one sale line: a reservation row with a new PNR and one guest row per PERSON of
-- the people list (a guest master row in HOTEL_GUEST for every card holder), takes the
-- line's guests from the product's quota and consumes a single-use campaign code.
--
-- Every caller of the park database comes through here, so this is the last guard of the
-- quota: the line must carry at least one person, and its counts per guest type (adult,
-- childcount, babycount, sp1, sp2) must be exactly the PERSON elements of that TYPE. The
-- counts no PERSON type carries (sp3, seniorcount, studentcount) must be 0 or NULL. The
-- basket profile must be an existing row.
--
-- The product row is locked while the quota is checked and taken, so two booths selling the
-- last places wait for each other and the second one is refused. A refusal returns RESID -1
-- with the reason in MESSAGE and writes nothing. The whole sale runs in the caller's
-- transaction; a single-use code may therefore be used by every line of the sale that
-- consumed it, but by no other sale.
CREATE FUNCTION sp_portal_tour_completeres(
    basketprofileid text DEFAULT NULL, _peoplexml text DEFAULT NULL,
    fordate text DEFAULT NULL, session text DEFAULT NULL, tourid bigint DEFAULT NULL,
    adult integer DEFAULT NULL, childcount integer DEFAULT NULL, babycount integer DEFAULT NULL,
    sp1 integer DEFAULT NULL, sp2 integer DEFAULT NULL, charged_amount numeric DEFAULT NULL,
    portalsellerid integer DEFAULT NULL, portalid integer DEFAULT NULL,
    charged_curcode text DEFAULT NULL, saletotal numeric DEFAULT NULL,
    salecurrency text DEFAULT NULL, tccitizen boolean DEFAULT NULL,
    tickettypeid integer DEFAULT NULL, marketid integer DEFAULT NULL,
    campaignid integer DEFAULT NULL, campaigncode text DEFAULT NULL,
    salechannel integer DEFAULT NULL, printedname text DEFAULT NULL,
    printedprice numeric DEFAULT NULL, incometype integer DEFAULT NULL,
    boothno integer DEFAULT NULL, offerid integer DEFAULT NULL, fortime text DEFAULT NULL,
    tourdateid integer DEFAULT NULL, sp3 integer DEFAULT NULL, children text DEFAULT NULL,
    nobedchildren integer DEFAULT NULL, _usingcoupon text DEFAULT NULL,
    packagename text DEFAULT NULL, packagedescription text DEFAULT NULL,
    provider_resid text DEFAULT NULL, provider text DEFAULT NULL,
    seniorcount integer DEFAULT NULL, studentcount integer DEFAULT NULL,
    promocode text DEFAULT NULL, basketitemindex integer DEFAULT NULL, stime text DEFAULT NULL,
    sseat text DEFAULT NULL, ssort integer DEFAULT NULL, shall text DEFAULT NULL,
    extranote text DEFAULT NULL)
    RETURNS TABLE (MESSAGE text, ID bigint, UID text, RESID bigint, EARNEDBONUS numeric, PNR text)
    LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    p_portal integer := sp_portal_tour_completeres.portalid;
    p_code text := NULLIF(sp_portal_tour_completeres.campaigncode, '');
    session_user_id integer;
    tour PACKAGETOUR%ROWTYPE;
    campaign PACKAGETOUR_CAMPAIGN%ROWTYPE;
    code_row PACKAGETOUR_CAMPAIGN_CODE%ROWTYPE;
    this_xact bigint := txid_current();
    people portal_person[] := '{}';
    person portal_person;
    pax integer;
    mismatch text;
    basket_id bigint;
    new_id bigint;
    new_uid uuid;
    new_pnr char(6);
    guest_master integer;
    attempts integer := 0;
    -- The visit day as the booth wrote it: the date part of its text. Qt sends a date-time with
    -- the workstation's offset; reading it in the server's zone could move it to another day.
    visit date := CASE WHEN sp_portal_tour_completeres.fordate ~ '^\s*\d{4}-\d{2}-\d{2}'
                       THEN substring(sp_portal_tour_completeres.fordate FROM '\d{4}-\d{2}-\d{2}')::date
                  END;
BEGIN
    -- Everything that can refuse the line is checked before anything is written.
    SELECT S.USERID INTO session_user_id FROM PORTAL_SESSION S
    WHERE S.ID = portal_uuid(sp_portal_tour_completeres.session) AND S.PORTALID = p_portal
      AND S.ISCLOSED = 0;
    IF session_user_id IS NULL THEN
        RETURN QUERY SELECT 'Oturum geçersiz. Lütfen programa yeniden giriş yapın.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;

    -- The quota is charged for the persons written, so the counts the line is priced and
    -- stored with must describe exactly those persons: a line of one adult carrying five
    -- PERSON elements would otherwise sell five places for one.
    IF LEAST(COALESCE(adult, 0), COALESCE(childcount, 0), COALESCE(babycount, 0),
             COALESCE(sp1, 0), COALESCE(sp2, 0), COALESCE(sp3, 0), COALESCE(seniorcount, 0),
             COALESCE(studentcount, 0)) < 0 THEN
        RETURN QUERY SELECT 'Satış satırında kişi sayısı eksi olamaz.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;
    -- No PERSON type carries these guests, so no people list could ever match them.
    IF COALESCE(sp3, 0) + COALESCE(seniorcount, 0) + COALESCE(studentcount, 0) <> 0 THEN
        RETURN QUERY SELECT 'Satış satırında SP3, yaşlı ve öğrenci sayısı kullanılamaz.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;
    IF visit IS NULL THEN
        RETURN QUERY SELECT 'Ziyaret tarihi eksik veya hatalı.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;

    -- Attribute values are read as the XML parser normalises them: a literal tab or line break
    -- becomes a blank, so callers write them as character references (&#9; &#10; &#13;),
    -- which arrive unchanged.
    IF btrim(COALESCE(_peoplexml, ''), E' \t\r\n') <> '' THEN
        BEGIN
            SELECT COALESCE(array_agg(ROW(X.position, portal_uuid(X.uid), upper(btrim(X.type)),
                                          X.name, X.surname, X.depart, X.author, X.idno,
                                          X.email, X.phone, X.cardno, X.is_card,
                                          NULLIF(btrim(X.amount), '')::numeric,
                                          NULLIF(btrim(X.validend), '')::timestamp,
                                          NULLIF(btrim(X.sortorder), '')::integer,
                                          NULLIF(NULLIF(btrim(X.birthdate), ''),
                                                 '1899-12-30')::timestamp
                                          )::portal_person ORDER BY X.position), '{}')
              INTO people
            FROM XMLTABLE('/PEOPLE/PERSON' PASSING xmlparse(DOCUMENT _peoplexml)
                          COLUMNS position FOR ORDINALITY,
                                  uid text PATH '@UID', type text PATH '@TYPE',
                                  name text PATH '@NAME', surname text PATH '@SURNAME',
                                  depart text PATH '@DEPART', author text PATH '@AUTHOR',
                                  idno text PATH '@IDNO', email text PATH '@EMAIL',
                                  phone text PATH '@PHONE', cardno text PATH '@CARDNO',
                                  is_card boolean PATH 'boolean(@CARDNO) or boolean(@IDNO)',
                                  amount text PATH '@PERSON_TOTAL_AMOUNT',
                                  validend text PATH '@VALIDEND',
                                  sortorder text PATH '@SORTORDER',
                                  birthdate text PATH '@BIRTHDATE') AS X;
        EXCEPTION
            WHEN invalid_xml_document OR invalid_xml_content OR invalid_text_representation
                 OR invalid_datetime_format OR datetime_field_overflow OR numeric_value_out_of_range
                 OR data_exception THEN
                RETURN QUERY SELECT ('Kişi listesi okunamadı: ' || SQLERRM)::text,
                                    NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
                RETURN;
        END;
    END IF;
    IF cardinality(people) = 0 THEN
        RETURN QUERY SELECT 'Satış satırının kişi listesi boş.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;
    FOREACH person IN ARRAY people LOOP
        IF person.uid IS NULL
           OR person.type IS NULL OR person.type NOT IN ('ADULT', 'CHILD', 'BABY', 'DISABLED', 'GUIDE') THEN
            RETURN QUERY SELECT format('Kişi listesinin %s. kaydı eksik veya hatalı (UID, TYPE).',
                                       person.position)::text,
                                NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
            RETURN;
        END IF;
    END LOOP;
    SELECT string_agg(format('%s %s, listede %s', K.label, K.counted, K.listed), '; '
                      ORDER BY K.sort)
      INTO mismatch
    FROM (VALUES (1, 'Yetişkin', 'ADULT', COALESCE(adult, 0)),
                 (2, 'Çocuk', 'CHILD', COALESCE(childcount, 0)),
                 (3, 'Bebek', 'BABY', COALESCE(babycount, 0)),
                 (4, 'Engelli/Yaşlı', 'DISABLED', COALESCE(sp1, 0)),
                 (5, 'Rehber', 'GUIDE', COALESCE(sp2, 0))) AS K0 (sort, label, type, counted)
    CROSS JOIN LATERAL (SELECT K0.*, (SELECT COUNT(*) FROM unnest(people) P
                                      WHERE P.type = K0.type) AS listed) K
    WHERE K.counted <> K.listed;
    IF mismatch IS NOT NULL THEN
        RETURN QUERY SELECT ('Satış satırındaki kişi sayısı kişi listesiyle uyuşmuyor: '
                             || mismatch || '.')::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;
    pax := cardinality(people);

    IF portal_uuid(sp_portal_tour_completeres.basketprofileid) IS NULL THEN
        RETURN QUERY SELECT 'Sepet profili kimliği geçersiz.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;
    SELECT B.ID INTO basket_id FROM BASKET_PROFILE B
    WHERE B.UID = portal_uuid(sp_portal_tour_completeres.basketprofileid);
    IF basket_id IS NULL THEN
        RETURN QUERY SELECT 'Sepet profili bulunamadı.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;

    IF sp_portal_tour_completeres.portalsellerid IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM PORTAL_SELLER S
                       WHERE S.ID = sp_portal_tour_completeres.portalsellerid AND S.PORTALID = p_portal
                         AND S.ISDELETED = 0 AND S.ISDISABLED = 0) THEN
        RETURN QUERY SELECT 'Acente bulunamadı veya satışa kapalı.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;

    IF sp_portal_tour_completeres.campaignid IS NOT NULL THEN
        SELECT C.* INTO campaign FROM PACKAGETOUR_CAMPAIGN C
        WHERE C.ID = sp_portal_tour_completeres.campaignid AND C.PORTALID = p_portal
          AND C.ISDELETED = 0
          AND (C.SELLFROM IS NULL OR C.SELLFROM <= LOCALTIMESTAMP)
          AND (C.SELLTO IS NULL OR C.SELLTO >= LOCALTIMESTAMP);
        IF campaign.ID IS NULL THEN
            RETURN QUERY SELECT 'Kampanya bulunamadı veya satış süresi dışında.'::text,
                                NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
            RETURN;
        END IF;
        IF p_code IS NOT NULL THEN
            SELECT CC.* INTO code_row FROM PACKAGETOUR_CAMPAIGN_CODE CC
            WHERE CC.CAMPAIGNID = campaign.ID AND CC.CODE = p_code
            FOR UPDATE;
            IF code_row.ID IS NOT NULL THEN
                IF COALESCE(code_row.ISUSED, 0) = 1
                   AND code_row.USEDXACT IS DISTINCT FROM this_xact THEN
                    RETURN QUERY SELECT 'Bu kampanya kodu daha önce kullanılmış!'::text,
                                        NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
                    RETURN;
                END IF;
            ELSIF campaign.CODE IS DISTINCT FROM p_code THEN
                RETURN QUERY SELECT 'Kampanya kodu bu kampanyaya ait değil.'::text,
                                    NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
                RETURN;
            END IF;
        END IF;
    END IF;

    -- The quota: the product row stays locked until the sale commits or rolls back.
    SELECT T.* INTO tour FROM PACKAGETOUR T
    WHERE T.ID = sp_portal_tour_completeres.tourid AND T.PORTALID = p_portal
    FOR UPDATE;
    IF tour.ID IS NULL OR tour.ISDELETED = 1 OR tour.ISDISABLED = 1 THEN
        RETURN QUERY SELECT 'Ürün bulunamadı veya satışa kapalı.'::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;
    IF tour.QUOTA IS NULL OR tour.RESCOUNT + pax > tour.QUOTA THEN
        RETURN QUERY SELECT format('Kontenjan yetersiz. Kalan kontenjan: %s, istenen: %s.',
                                   GREATEST(COALESCE(tour.QUOTA, 0) - tour.RESCOUNT, 0), pax)::text,
                            NULL::bigint, NULL::text, -1::bigint, 0::numeric, NULL::text;
        RETURN;
    END IF;

    -- Writing the line.
    LOOP
        attempts := attempts + 1;
        new_pnr := portal_new_pnr();
        INSERT INTO PACKAGETOUR_RESERVATION (
            PORTALID, PNR, BASKETPROFILEID, SESSIONID, PACKAGETOURID, PORTALSELLERID, MARKETID,
            CAMPAIGNID, CAMPAIGNCODE, TICKETTYPEID, SALECHANNEL, BOOTHNO, CREATORID, TCCITIZEN,
            TOURSTART, TOUREND, ADULT, CHILD, BABY, SP1, SP2, TOTAL, RESPRICE_LAST,
            CHARGED_AMOUNT, CHARGED_CURCODE, SALECURRENCY, PRINTEDNAME, PRINTEDPRICE, INCOMETYPE,
            PROMOCODE)
        VALUES (
            p_portal, new_pnr, basket_id, portal_uuid(sp_portal_tour_completeres.session), tour.ID,
            sp_portal_tour_completeres.portalsellerid, sp_portal_tour_completeres.marketid,
            sp_portal_tour_completeres.campaignid, p_code, sp_portal_tour_completeres.tickettypeid,
            COALESCE(sp_portal_tour_completeres.salechannel, 1), sp_portal_tour_completeres.boothno,
            session_user_id, bit_from_boolean(sp_portal_tour_completeres.tccitizen),
            visit, visit + (tour.VALIDPERIOD - 1) * interval '1 day',
            COALESCE(adult, 0), COALESCE(childcount, 0), COALESCE(babycount, 0),
            COALESCE(sp1, 0), COALESCE(sp2, 0), COALESCE(saletotal, charged_amount, 0),
            COALESCE(saletotal, charged_amount, 0), charged_amount,
            COALESCE(charged_curcode, 'TRY'), COALESCE(salecurrency, 'TRY'),
            NULLIF(sp_portal_tour_completeres.printedname, ''), sp_portal_tour_completeres.printedprice,
            COALESCE(sp_portal_tour_completeres.incometype, 0), NULLIF(sp_portal_tour_completeres.promocode, ''))
        ON CONFLICT (PNR) DO NOTHING
        RETURNING PACKAGETOUR_RESERVATION.ID, PACKAGETOUR_RESERVATION.UID INTO new_id, new_uid;
        EXIT WHEN new_id IS NOT NULL;
        IF attempts >= 50 THEN
            RAISE EXCEPTION 'no free PNR found after % attempts', attempts;
        END IF;
    END LOOP;

    UPDATE PACKAGETOUR SET RESCOUNT = RESCOUNT + pax WHERE PACKAGETOUR.ID = tour.ID;

    IF code_row.ID IS NOT NULL AND COALESCE(code_row.ISUSED, 0) = 0 THEN
        UPDATE PACKAGETOUR_CAMPAIGN_CODE
        SET ISUSED = 1, USEDDATE = LOCALTIMESTAMP, USEDRESID = new_id, USEDXACT = this_xact
        WHERE PACKAGETOUR_CAMPAIGN_CODE.ID = code_row.ID;
    END IF;

    FOREACH person IN ARRAY people LOOP
        guest_master := NULL;
        IF person.is_card THEN
            IF COALESCE(btrim(person.idno), '') <> '' THEN
                INSERT INTO HOTEL_GUEST AS HG (PORTALID, NAME, SURNAME, NATIONALIDNO, BIRTHDATE, EMAIL, PHONE)
                VALUES (p_portal, person.name, person.surname, btrim(person.idno), person.birthdate,
                        person.email, person.phone)
                ON CONFLICT (NATIONALIDNO) WHERE NATIONALIDNO <> '' DO UPDATE
                    SET NAME = EXCLUDED.NAME, SURNAME = EXCLUDED.SURNAME,
                        BIRTHDATE = COALESCE(EXCLUDED.BIRTHDATE, HG.BIRTHDATE),
                        EMAIL = COALESCE(NULLIF(EXCLUDED.EMAIL, ''), HG.EMAIL),
                        PHONE = COALESCE(NULLIF(EXCLUDED.PHONE, ''), HG.PHONE)
                RETURNING HG.ID INTO guest_master;
            ELSE
                INSERT INTO HOTEL_GUEST (PORTALID, NAME, SURNAME, BIRTHDATE, EMAIL, PHONE)
                VALUES (p_portal, person.name, person.surname, person.birthdate, person.email, person.phone)
                RETURNING HOTEL_GUEST.ID INTO guest_master;
            END IF;
        END IF;
        INSERT INTO PACKAGETOUR_RESERVATION_GUEST (
            RESID, PORTALID, UID, TYPE, NAME, SURNAME, DEPART, AUTHOR, IDNO, EMAIL, PHONE, CARDNO,
            TCCITIZEN, VALIDEND, BIRTHDATE, PERSON_AMOUNT, SORTORDER, GUESTID)
        VALUES (
            new_id, p_portal, person.uid, person.type, person.name, person.surname,
            NULLIF(person.depart, ''), NULLIF(person.author, ''), NULLIF(btrim(person.idno), ''),
            NULLIF(person.email, ''), NULLIF(person.phone, ''), NULLIF(btrim(person.cardno), ''),
            bit_from_boolean(sp_portal_tour_completeres.tccitizen), person.validend, person.birthdate,
            COALESCE(person.amount, 0), COALESCE(person.sortorder, person.position), guest_master);
    END LOOP;

    RETURN QUERY SELECT 'OK'::text, new_id, new_uid::text, new_id, 0::numeric, new_pnr::text;
END
$$;

-- The fiscal receipt lines of an operation, one per live reservation row in sale order.
-- MIKTAR is the row's guests, TUTAR its total and FIYAT the price per guest; the sale's
-- payments (kept on its first row) are shared out over the rows by their totals. GRUP tells
-- the booth how to print the line:
--   1  card product: one line of TUTAR
--   2  sold at a booth whose register takes whole lines (40, 41, 1053, 1453): MIKTAR x FIYAT
--   3  entry ticket (PLU 1) above the 8.5 ticket fee: the fee per guest, the rest on PLU 3
--   4  any other row: one line of TUTAR
--   0  nothing to print (a free row; registers refuse zero-priced lines)
CREATE FUNCTION sp_res_list_receipt(operationid bigint DEFAULT NULL)
    RETURNS TABLE (PLU integer, RECEIPT_NO bigint, KARTMI boolean, REPRINT_RECEIPT boolean,
                   BOOTHNO integer, MIKTAR integer, FIYAT double precision,
                   PAYCASH double precision, PAYCARD double precision, TUTAR double precision,
                   PAYOPEN double precision, PORTALSELLERID bigint, GRUP integer)
    LANGUAGE sql STABLE AS $$
    WITH operation AS (
        SELECT COALESCE(SUM(R.PAYMENTCASH), 0) AS cash, COALESCE(SUM(R.PAYMENTCARD), 0) AS card,
               COALESCE(SUM(R.PAYMENTOPEN), 0) AS open
        FROM PACKAGETOUR_RESERVATION R
        WHERE R.OPERATIONID = sp_res_list_receipt.operationid AND R.ISDELETED = 0
    ), lines AS (
        SELECT R.ID, T.PLU, R.RECEIPT_NO, T.ISCARDREQUIRED = 1 AS kartmi,
               R.REPRINT_RECEIPT = 1 AS reprint, R.BOOTHNO,
               R.ADULT + R.CHILD + R.BABY + R.SP1 + R.SP2 AS miktar, R.TOTAL, R.PORTALSELLERID,
               SUM(R.TOTAL) OVER () AS operation_total,
               row_number() OVER (ORDER BY R.ID) AS line_no
        FROM PACKAGETOUR_RESERVATION R
        JOIN PACKAGETOUR T ON T.ID = R.PACKAGETOURID
        WHERE R.OPERATIONID = sp_res_list_receipt.operationid AND R.ISDELETED = 0
          AND R.RESSTATEID = 0
    ), shared AS (
        SELECT L.*, CASE WHEN L.operation_total > 0 THEN L.TOTAL / L.operation_total
                         WHEN L.line_no = 1 THEN 1 ELSE 0 END AS share,
               L.TOTAL / NULLIF(L.miktar, 0) AS fiyat
        FROM lines L
    )
    SELECT S.PLU, S.RECEIPT_NO, S.kartmi, S.reprint, S.BOOTHNO, S.miktar,
           S.fiyat::double precision,
           (O.cash * S.share)::double precision, (O.card * S.share)::double precision,
           S.TOTAL::double precision, (O.open * S.share)::double precision,
           S.PORTALSELLERID::bigint,
           CASE WHEN S.TOTAL <= 0 OR S.miktar <= 0 THEN 0
                WHEN S.kartmi THEN 1
                WHEN S.BOOTHNO IN (40, 41, 1053, 1453) THEN 2
                WHEN S.PLU = 1 AND S.fiyat > 8.5 THEN 3
                ELSE 4 END
    FROM shared S CROSS JOIN operation O
    ORDER BY S.ID
$$;

-- One way a refunded guest's money went back (METHOD 1 cash, 2 card, 3 open account; CURR the
-- currency id, 142 lira, and CURRAMOUNT the amount in it); the new refund row's id.
CREATE FUNCTION portal_refund_row(portalid integer, resid bigint, resguestid bigint,
                                  amount numeric, reason text, userid integer, boothno integer,
                                  method smallint, curr integer, curramount numeric)
    RETURNS bigint
    LANGUAGE sql AS $$
    INSERT INTO PACKAGETOUR_RESERVATION_REFUND (PORTALID, RESID, RESGUESTID, AMOUNT, REASON,
                                                USERID, BOOTHNO, METHOD, CURR, CURRAMOUNT)
    VALUES (portalid, resid, resguestid, amount, reason, userid, boothno, method, curr,
            curramount)
    RETURNING ID
$$;

-- Refund at a booth: of one guest (TICKETID, the guest row id), of a reservation row (RESID)
-- or of a whole operation (OPERATIONID). Used, already refunded or foreign rows are refused;
-- a refund marks the guests deleted and disabled with the reason, takes them off their
-- reservation row's counts, total and the product's quota, records what is paid back and
-- cancels a reservation row that has no guest left. MSJ says what was done or why not.
--
-- The money goes back the way the sale took it, so that each drawer and the card total of the
-- closing give back only what they took: first to the card, as far as the sale's card payment
-- has not been refunded yet; then to the agency's open account, likewise; the rest in cash, in
-- the currency the sale's cash was taken in (at the sale's own rate, the last of it exactly
-- what is left) and, beyond that cash, in lira. What is not lira cash is named in MSJ, so the
-- cashier knows to reverse the card or hand out foreign notes.
CREATE FUNCTION sp_cancel_packagetour_reservation(ticketid bigint DEFAULT NULL,
                                                  operationid bigint DEFAULT NULL,
                                                  resid bigint DEFAULT NULL,
                                                  reason text DEFAULT NULL,
                                                  stduserid integer DEFAULT NULL,
                                                  boothno integer DEFAULT NULL)
    RETURNS TABLE (MSJ text)
    LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    refund_reason text := btrim(COALESCE(sp_cancel_packagetour_reservation.reason, ''));
    guest_ids bigint[];
    refund_ids bigint[] := '{}';
    live_count integer;
    used_count integer;
    refunded_count integer := 0;
    refunded_total numeric := 0;
    ways text;
    g record;
    paid record;
    back record;
    rest numeric;
    part numeric;
    cash_left numeric;
    curr_left numeric;
    curr_part numeric;
BEGIN
    IF refund_reason = '' THEN
        RETURN QUERY SELECT 'İade nedeni yazılmadan iade yapılamaz.'::text;
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM STDUSER U WHERE U.ID = stduserid AND U.ISDELETED = 0
                                           AND U.ISDISABLED = 0) THEN
        RETURN QUERY SELECT 'İade yapan kullanıcı tanımlı değil.'::text;
        RETURN;
    END IF;

    -- The reservation rows concerned and their operation rows, which hold the payments, are
    -- locked first, so that two booths cannot refund the same guest twice nor pay back the
    -- same card or cash twice.
    PERFORM 1 FROM PACKAGETOUR_RESERVATION R
    WHERE R.ID IN (SELECT COALESCE(R2.OPERATIONID, R2.ID) FROM PACKAGETOUR_RESERVATION R2
                   WHERE R2.ID IN (SELECT G.RESID FROM PACKAGETOUR_RESERVATION_GUEST G
                                   WHERE G.ID = ticketid)
                      OR R2.ID = sp_cancel_packagetour_reservation.resid
                      OR R2.OPERATIONID = sp_cancel_packagetour_reservation.operationid)
       OR R.ID IN (SELECT G.RESID FROM PACKAGETOUR_RESERVATION_GUEST G WHERE G.ID = ticketid)
       OR R.ID = sp_cancel_packagetour_reservation.resid
       OR R.OPERATIONID = sp_cancel_packagetour_reservation.operationid
    ORDER BY R.ID
    FOR UPDATE;

    SELECT array_agg(G.ID ORDER BY G.ID) INTO guest_ids
    FROM PACKAGETOUR_RESERVATION_GUEST G
    JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID
    WHERE (G.ID = ticketid OR G.RESID = sp_cancel_packagetour_reservation.resid
           OR R.OPERATIONID = sp_cancel_packagetour_reservation.operationid)
      AND R.ISDELETED = 0;
    IF guest_ids IS NULL THEN
        RETURN QUERY SELECT 'İade edilecek bilet veya kart bulunamadı.'::text;
        RETURN;
    END IF;

    SELECT COUNT(*) FILTER (WHERE G.ISDELETED = 0 AND R.RESSTATEID = 0),
           COUNT(*) FILTER (WHERE G.ISDELETED = 0 AND R.RESSTATEID = 0
                              AND EXISTS (SELECT 1 FROM PACKAGETOUR_RESERVATION_GUEST_PASSLOG PL
                                          WHERE PL.RESGUESTID = G.ID))
      INTO live_count, used_count
    FROM PACKAGETOUR_RESERVATION_GUEST G
    JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID
    WHERE G.ID = ANY (guest_ids);
    IF live_count = 0 THEN
        RETURN QUERY SELECT 'Bu bilet veya kart daha önce iade edilmiş.'::text;
        RETURN;
    END IF;
    IF used_count > 0 THEN
        RETURN QUERY SELECT 'Kullanılmış bilet veya kart iade edilemez.'::text;
        RETURN;
    END IF;

    FOR g IN SELECT G.ID, G.RESID, G.TYPE, G.PERSON_AMOUNT, R.PORTALID, R.PACKAGETOURID,
                    COALESCE(R.OPERATIONID, R.ID) AS OPID
             FROM PACKAGETOUR_RESERVATION_GUEST G
             JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID
             WHERE G.ID = ANY (guest_ids) AND G.ISDELETED = 0 AND R.RESSTATEID = 0
             ORDER BY G.ID
    LOOP
        UPDATE PACKAGETOUR_RESERVATION_GUEST
        SET ISDELETED = 1, ISDISABLED = 1, DISABLE_REASON = refund_reason,
            LASTUPDATE = LOCALTIMESTAMP, LASTUPUSERID = stduserid
        WHERE PACKAGETOUR_RESERVATION_GUEST.ID = g.ID;
        UPDATE PACKAGETOUR_RESERVATION R
        SET ADULT = GREATEST(R.ADULT - (g.TYPE = 'ADULT')::integer, 0),
            CHILD = GREATEST(R.CHILD - (g.TYPE = 'CHILD')::integer, 0),
            BABY = GREATEST(R.BABY - (g.TYPE = 'BABY')::integer, 0),
            SP1 = GREATEST(R.SP1 - (g.TYPE = 'DISABLED')::integer, 0),
            SP2 = GREATEST(R.SP2 - (g.TYPE = 'GUIDE')::integer, 0),
            TOTAL = R.TOTAL - g.PERSON_AMOUNT, RESPRICE_LAST = R.TOTAL - g.PERSON_AMOUNT,
            LASTUPDATE_DATE = LOCALTIMESTAMP, UPDATEUSER = stduserid
        WHERE R.ID = g.RESID;
        UPDATE PACKAGETOUR T SET RESCOUNT = GREATEST(T.RESCOUNT - 1, 0) WHERE T.ID = g.PACKAGETOURID;

        -- What the sale took, and what of it has gone back already.
        SELECT COALESCE(O.PAYMENTCARD, 0) AS card, COALESCE(O.PAYMENTOPEN, 0) AS open,
               COALESCE(O.PAYMENTCASH, 0) AS cash, COALESCE(O.PAYMENTCASH_CURR, 142) AS curr,
               COALESCE(O.PAYMENTCASH_CURRAMOUNT, 0) AS curramount
          INTO paid
        FROM PACKAGETOUR_RESERVATION O WHERE O.ID = g.OPID;
        SELECT COALESCE(SUM(F.AMOUNT) FILTER (WHERE F.METHOD = 2), 0) AS card,
               COALESCE(SUM(F.AMOUNT) FILTER (WHERE F.METHOD = 3), 0) AS open,
               COALESCE(SUM(F.AMOUNT) FILTER (WHERE F.METHOD = 1 AND F.CURR = paid.curr), 0) AS cash,
               COALESCE(SUM(F.CURRAMOUNT) FILTER (WHERE F.METHOD = 1 AND F.CURR = paid.curr), 0)
                   AS curramount
          INTO back
        FROM PACKAGETOUR_RESERVATION_REFUND F
        JOIN PACKAGETOUR_RESERVATION R ON R.ID = F.RESID
        WHERE R.OPERATIONID = g.OPID OR (R.ID = g.OPID AND R.OPERATIONID IS NULL);

        rest := g.PERSON_AMOUNT;
        part := LEAST(rest, GREATEST(paid.card - back.card, 0));
        IF part > 0 THEN
            refund_ids := refund_ids || portal_refund_row(g.PORTALID, g.RESID, g.ID, part,
                refund_reason, stduserid, sp_cancel_packagetour_reservation.boothno,
                2::smallint, 142, part);
            rest := rest - part;
        END IF;
        part := LEAST(rest, GREATEST(paid.open - back.open, 0));
        IF part > 0 THEN
            refund_ids := refund_ids || portal_refund_row(g.PORTALID, g.RESID, g.ID, part,
                refund_reason, stduserid, sp_cancel_packagetour_reservation.boothno,
                3::smallint, 142, part);
            rest := rest - part;
        END IF;
        IF paid.curr <> 142 THEN
            cash_left := GREATEST(paid.cash - back.cash, 0);
            curr_left := GREATEST(paid.curramount - back.curramount, 0);
            part := LEAST(rest, cash_left);
            IF part > 0 AND curr_left > 0 THEN
                curr_part := CASE WHEN part >= cash_left THEN curr_left
                                  ELSE LEAST(round(part * curr_left / cash_left, 2), curr_left) END;
                refund_ids := refund_ids || portal_refund_row(g.PORTALID, g.RESID, g.ID, part,
                    refund_reason, stduserid, sp_cancel_packagetour_reservation.boothno,
                    1::smallint, paid.curr, curr_part);
                rest := rest - part;
            END IF;
        END IF;
        -- Lira cash: the rest, and a guest of no price, so that every refunded guest has a row.
        IF rest > 0 OR rest = g.PERSON_AMOUNT THEN
            refund_ids := refund_ids || portal_refund_row(g.PORTALID, g.RESID, g.ID, rest,
                refund_reason, stduserid, sp_cancel_packagetour_reservation.boothno,
                1::smallint, 142, rest);
        END IF;
        refunded_count := refunded_count + 1;
        refunded_total := refunded_total + g.PERSON_AMOUNT;
    END LOOP;

    UPDATE PACKAGETOUR_RESERVATION R
    SET RESSTATEID = 2, CANCELDATE = LOCALTIMESTAMP, CANCELUSERID = stduserid,
        CANCELREASON = refund_reason
    WHERE R.ID IN (SELECT G.RESID FROM PACKAGETOUR_RESERVATION_GUEST G WHERE G.ID = ANY (guest_ids))
      AND R.RESSTATEID = 0
      AND NOT EXISTS (SELECT 1 FROM PACKAGETOUR_RESERVATION_GUEST G2
                      WHERE G2.RESID = R.ID AND G2.ISDELETED = 0);

    -- How the money goes back, unless it is all lira cash.
    SELECT string_agg(W.way || ': ' || portal_money_text(W.amount) || ' '
                      || CASE WHEN W.code = 'TRY' THEN 'TL' ELSE W.code END, ', '
                      ORDER BY CASE W.method WHEN 2 THEN 0 WHEN 3 THEN 1 ELSE 2 END, W.code)
      INTO ways
    FROM (SELECT F.METHOD AS method, COALESCE(C.CODE3, 'TRY') AS code,
                 CASE F.METHOD WHEN 2 THEN 'Kredi kartına' WHEN 3 THEN 'Açık hesaba'
                               ELSE 'Nakit' END AS way,
                 SUM(COALESCE(F.CURRAMOUNT, F.AMOUNT)) AS amount
          FROM PACKAGETOUR_RESERVATION_REFUND F
          LEFT JOIN STDCURCODE C ON C.ID = F.CURR
          WHERE F.ID = ANY (refund_ids)
          GROUP BY F.METHOD, COALESCE(C.CODE3, 'TRY')) W
    WHERE EXISTS (SELECT 1 FROM PACKAGETOUR_RESERVATION_REFUND F
                  WHERE F.ID = ANY (refund_ids) AND (F.METHOD <> 1 OR F.CURR <> 142));

    RETURN QUERY SELECT format('%s adet bilet/kart iade edildi. İade tutarı: %s TL',
                               refunded_count, portal_money_text(refunded_total))
                        || COALESCE(' (' || ways || ')', '');
END
$$;
