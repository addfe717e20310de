-- The price function: what a given set of guests pays for one product on one visit date.

-- Units of currency C that one lira buys on a portal today (1 for lira); NULL without a rate.
CREATE FUNCTION portal_rate(portal integer, currency text) RETURNS double precision
    LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN upper(currency) = 'TRY' THEN 1::double precision
                ELSE (SELECT (to_jsonb(E) ->> lower(currency))::double precision
                      FROM STDEXCHANGERATES E
                      WHERE E.PORTALID = portal AND E.DATE = CURRENT_DATE
                      ORDER BY E.HOTELID LIMIT 1)
           END
$$;

-- Prices the guests counted in the arguments for the product on FORDATE, in PRICECURRENCY,
-- for the seller (agency), market, ticket type and campaign given; one row with PRICE and the
-- agency's commission on it (AGENCY_COMMISSION), or no row when no price is defined.
--
-- The price row is the most specific row of PACKAGETOUR_EXCURSIONRATES that matches: the
-- agency's price seller before the public list, then campaign, ticket type and market. Teens
-- and students pay the adult price, children and babies without bed the child and baby
-- price, seniors the SP1 (disabled/elderly) price and SP3 guests the SP2 (guide) price. A
-- guest type whose price is NULL on the chosen row has no price. A campaign that the price row
-- does not name takes its DISCOUNTPERCENT off the list price; a campaign outside its sale
-- window or of another portal prices nothing.
CREATE FUNCTION fn_portal_tourprice(portalid integer, tourid bigint, tourdateid integer,
                                    fordate date, pricecurrency text, adult integer,
                                    teen integer, child integer, baby integer, senior integer,
                                    student integer, childnobed integer, babynobed integer,
                                    session text, portalsellerid integer, marketid integer,
                                    sp1 integer, sp2 integer, sp3 integer, tickettypeid integer,
                                    campaignid integer)
    RETURNS TABLE (PRICE numeric, AGENCY_COMMISSION numeric, CURRENCY text, RATEID integer,
                   ADULTPRICE numeric, CHILDPRICE numeric, BABYPRICE numeric,
                   SP1PRICE numeric, SP2PRICE numeric)
    LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
    tour PACKAGETOUR%ROWTYPE;
    rate PACKAGETOUR_EXCURSIONRATES%ROWTYPE;
    price_seller integer;
    commission_rate numeric := 0;
    discount numeric := 0;
    n_adult integer := COALESCE(adult, 0) + COALESCE(teen, 0) + COALESCE(student, 0);
    n_child integer := COALESCE(child, 0) + COALESCE(childnobed, 0);
    n_baby integer := COALESCE(baby, 0) + COALESCE(babynobed, 0);
    n_sp1 integer := COALESCE(sp1, 0) + COALESCE(senior, 0);
    n_sp2 integer := COALESCE(sp2, 0) + COALESCE(sp3, 0);
    amount numeric;
    wanted text := upper(COALESCE(NULLIF(btrim(pricecurrency), ''), 'TRY'));
    from_rate double precision;
    to_rate double precision;
BEGIN
    IF n_adult < 0 OR n_child < 0 OR n_baby < 0 OR n_sp1 < 0 OR n_sp2 < 0
       OR n_adult + n_child + n_baby + n_sp1 + n_sp2 = 0 OR fordate IS NULL THEN
        RETURN;
    END IF;
    SELECT T.* INTO tour FROM PACKAGETOUR T
    WHERE T.ID = tourid AND T.PORTALID = fn_portal_tourprice.portalid AND T.ISDELETED = 0;
    IF tour.ID IS NULL
       OR (tour.SEASONFROM IS NOT NULL AND fordate < tour.SEASONFROM)
       OR (tour.SEASONTO IS NOT NULL AND fordate > tour.SEASONTO) THEN
        RETURN;
    END IF;

    IF fn_portal_tourprice.portalsellerid IS NOT NULL THEN
        SELECT COALESCE(S.PRICEPORTALSELLERID, S.ID), S.COMMISSIONRATE
          INTO price_seller, commission_rate
        FROM PORTAL_SELLER S
        WHERE S.ID = fn_portal_tourprice.portalsellerid AND S.PORTALID = fn_portal_tourprice.portalid
          AND S.ISDELETED = 0 AND S.ISDISABLED = 0;
        IF price_seller IS NULL THEN
            RETURN;
        END IF;
    END IF;

    IF fn_portal_tourprice.campaignid IS NOT NULL THEN
        SELECT C.DISCOUNTPERCENT INTO discount FROM PACKAGETOUR_CAMPAIGN C
        WHERE C.ID = fn_portal_tourprice.campaignid AND C.PORTALID = fn_portal_tourprice.portalid
          AND C.ISDELETED = 0
          AND (C.SELLFROM IS NULL OR C.SELLFROM <= LOCALTIMESTAMP)
          AND (C.SELLTO IS NULL OR C.SELLTO >= LOCALTIMESTAMP);
        IF NOT FOUND THEN
            RETURN;
        END IF;
    END IF;

    SELECT R.* INTO rate FROM PACKAGETOUR_EXCURSIONRATES R
    WHERE R.PACKAGETOURID = tour.ID AND R.ISDELETED = 0
      AND (R.VALIDFROM IS NULL OR R.VALIDFROM <= fordate)
      AND (R.VALIDTO IS NULL OR R.VALIDTO >= fordate)
      AND (R.PORTALSELLERID IS NULL OR R.PORTALSELLERID = price_seller)
      AND (R.MARKETID IS NULL OR R.MARKETID = fn_portal_tourprice.marketid)
      AND (R.TICKETTYPEID IS NULL OR R.TICKETTYPEID = fn_portal_tourprice.tickettypeid)
      AND (R.CAMPAIGNID IS NULL OR R.CAMPAIGNID = fn_portal_tourprice.campaignid)
    ORDER BY (R.PORTALSELLERID IS NOT NULL) DESC, (R.CAMPAIGNID IS NOT NULL) DESC,
             (R.TICKETTYPEID IS NOT NULL) DESC, (R.MARKETID IS NOT NULL) DESC,
             R.VALIDFROM DESC NULLS LAST, R.ID DESC
    LIMIT 1;
    IF rate.ID IS NULL
       OR (n_adult > 0 AND rate.ADULTPRICE IS NULL) OR (n_child > 0 AND rate.CHILDPRICE IS NULL)
       OR (n_baby > 0 AND rate.BABYPRICE IS NULL) OR (n_sp1 > 0 AND rate.SP1PRICE IS NULL)
       OR (n_sp2 > 0 AND rate.SP2PRICE IS NULL) THEN
        RETURN;
    END IF;

    amount := n_adult * COALESCE(rate.ADULTPRICE, 0) + n_child * COALESCE(rate.CHILDPRICE, 0)
              + n_baby * COALESCE(rate.BABYPRICE, 0) + n_sp1 * COALESCE(rate.SP1PRICE, 0)
              + n_sp2 * COALESCE(rate.SP2PRICE, 0);
    IF rate.CAMPAIGNID IS NULL AND discount > 0 THEN
        amount := amount * (100 - discount) / 100;
    END IF;

    IF upper(rate.CURRENCY) <> wanted THEN
        from_rate := portal_rate(fn_portal_tourprice.portalid, rate.CURRENCY);
        to_rate := portal_rate(fn_portal_tourprice.portalid, wanted);
        IF COALESCE(from_rate, 0) <= 0 OR COALESCE(to_rate, 0) <= 0 THEN
            RETURN;
        END IF;
        amount := (amount::double precision / from_rate * to_rate)::numeric;
    END IF;

    amount := round(amount, 4);
    RETURN QUERY SELECT amount, round(amount * COALESCE(commission_rate, 0) / 100, 4), wanted,
                        rate.ID, rate.ADULTPRICE, rate.CHILDPRICE, rate.BABYPRICE,
                        rate.SP1PRICE, rate.SP2PRICE;
END
$$;
