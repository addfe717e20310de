-- The ledger of every operation: what its guests paid (cash net of change, card and open
-- account, standing on its first reservation row) equals what its reservation rows still say
-- was sold plus what was paid back to them. Every booth, the web and every administrative
-- change meet here, so the database refuses a transaction that leaves an operation it touched
-- out of balance; operations the transaction did not touch are never looked at, so old rows of
-- a migrated park never block a day's work.
--
-- The check is deferred to the commit: a sale writes its rows first and its payments and
-- operation id later, in one transaction.

-- What is out of balance on one operation; no row when it adds up to the kuruş. A row without an
-- operation id is an operation of its own. Written out in PL/pgSQL so that its plans are kept
-- for the session: it runs for every changed row at every commit.
CREATE FUNCTION portal_ledger_difference(operationid bigint)
    RETURNS TABLE (PAID numeric, SOLD numeric, REFUNDED numeric)
    LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
    op bigint := portal_ledger_difference.operationid;
    paid_sum numeric;
    sold_sum numeric;
    refunded_sum numeric;
BEGIN
    SELECT COALESCE(SUM(COALESCE(R.PAYMENTCASH, 0) + COALESCE(R.PAYMENTCARD, 0)
                        + COALESCE(R.PAYMENTOPEN, 0)), 0),
           COALESCE(SUM(R.TOTAL), 0)
      INTO paid_sum, sold_sum
    FROM PACKAGETOUR_RESERVATION R
    WHERE R.OPERATIONID = op OR (R.ID = op AND R.OPERATIONID IS NULL);
    SELECT COALESCE(SUM(F.AMOUNT), 0) INTO refunded_sum
    FROM PACKAGETOUR_RESERVATION_REFUND F
    JOIN PACKAGETOUR_RESERVATION R ON R.ID = F.RESID
    WHERE R.OPERATIONID = op OR (R.ID = op AND R.OPERATIONID IS NULL);
    IF abs(paid_sum - sold_sum - refunded_sum) >= 0.005 THEN
        RETURN QUERY SELECT paid_sum, sold_sum, refunded_sum;
    END IF;
END
$$;

-- Raises the refusal the booth shows when the operation does not add up.
CREATE FUNCTION portal_ledger_check(operationid bigint) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    d record;
BEGIN
    IF operationid IS NULL THEN
        RETURN;
    END IF;
    SELECT * INTO d FROM portal_ledger_difference(operationid);
    IF FOUND THEN
        RAISE EXCEPTION USING
            ERRCODE = 'check_violation',
            MESSAGE = format('İşlemin ödemeleri satılan ve iade edilen tutarla uyuşmuyor; '
                             'hiçbir değişiklik kaydedilmedi. İşlem No: %s, ödeme: %s TL, '
                             'satış: %s TL, iade: %s TL.',
                             operationid, portal_money_text(d.PAID), portal_money_text(d.SOLD),
                             portal_money_text(d.REFUNDED));
    END IF;
END
$$;

-- A reservation row's operation is read again at the commit: the completion gives the row its
-- operation id after inserting it. A row without one stands for itself.
CREATE FUNCTION portal_ledger_reservation_changed() RETURNS trigger
    LANGUAGE plpgsql AS $$
DECLARE
    now_in bigint;
BEGIN
    IF TG_OP <> 'DELETE' THEN
        SELECT COALESCE(R.OPERATIONID, R.ID) INTO now_in
        FROM PACKAGETOUR_RESERVATION R WHERE R.ID = NEW.ID;
        PERFORM portal_ledger_check(now_in);
    END IF;
    IF TG_OP <> 'INSERT' AND OLD.OPERATIONID IS DISTINCT FROM now_in THEN
        PERFORM portal_ledger_check(OLD.OPERATIONID);
    END IF;
    RETURN NULL;
END
$$;

CREATE FUNCTION portal_ledger_refund_changed() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'DELETE' THEN
        PERFORM portal_ledger_check((SELECT COALESCE(R.OPERATIONID, R.ID)
                                     FROM PACKAGETOUR_RESERVATION R WHERE R.ID = NEW.RESID));
    END IF;
    IF TG_OP <> 'INSERT' THEN
        PERFORM portal_ledger_check((SELECT COALESCE(R.OPERATIONID, R.ID)
                                     FROM PACKAGETOUR_RESERVATION R WHERE R.ID = OLD.RESID));
    END IF;
    RETURN NULL;
END
$$;

CREATE CONSTRAINT TRIGGER TR_PACKAGETOUR_RESERVATION_LEDGER_INS
    AFTER INSERT OR DELETE ON PACKAGETOUR_RESERVATION
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION portal_ledger_reservation_changed();

CREATE CONSTRAINT TRIGGER TR_PACKAGETOUR_RESERVATION_LEDGER_UPD
    AFTER UPDATE OF TOTAL, PAYMENTCASH, PAYMENTCARD, PAYMENTOPEN, OPERATIONID
    ON PACKAGETOUR_RESERVATION
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW
    WHEN (OLD.TOTAL IS DISTINCT FROM NEW.TOTAL
          OR OLD.PAYMENTCASH IS DISTINCT FROM NEW.PAYMENTCASH
          OR OLD.PAYMENTCARD IS DISTINCT FROM NEW.PAYMENTCARD
          OR OLD.PAYMENTOPEN IS DISTINCT FROM NEW.PAYMENTOPEN
          OR OLD.OPERATIONID IS DISTINCT FROM NEW.OPERATIONID)
    EXECUTE FUNCTION portal_ledger_reservation_changed();

CREATE CONSTRAINT TRIGGER TR_PACKAGETOUR_RESERVATION_REFUND_LEDGER
    AFTER INSERT OR UPDATE OF AMOUNT, RESID OR DELETE ON PACKAGETOUR_RESERVATION_REFUND
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION portal_ledger_refund_changed();

CREATE INDEX IX_PACKAGETOUR_RESERVATION_REFUND_RES ON PACKAGETOUR_RESERVATION_REFUND (RESID);
