-- Settings readers, the key counter and the login.
--
-- Procedures are set-returning functions whose parameter names are the T-SQL names without
-- "@"; every parameter has a default so that a caller may leave out those it passes as NULL.

-- A program setting; a key met for the first time is stored with the caller's default so
-- that the settings an installation uses can be seen and changed in one table.
CREATE FUNCTION sp_readstdconfig(progname text DEFAULT NULL, sectionstr text DEFAULT NULL,
                                 keystr text DEFAULT NULL, defaultvalue text DEFAULT NULL)
    RETURNS TABLE (VALUE text)
    LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    IF progname IS NULL OR sectionstr IS NULL OR keystr IS NULL THEN
        RETURN;
    END IF;
    INSERT INTO STDCONFIG (PROGNAME, SECTIONSTR, KEYSTR, VALUESTR)
    VALUES (sp_readstdconfig.progname, sp_readstdconfig.sectionstr, sp_readstdconfig.keystr,
            sp_readstdconfig.defaultvalue)
    ON CONFLICT (PROGNAME, SECTIONSTR, KEYSTR) DO NOTHING;
    RETURN QUERY
        SELECT C.VALUESTR FROM STDCONFIG C
        WHERE C.PROGNAME = sp_readstdconfig.progname AND C.SECTIONSTR = sp_readstdconfig.sectionstr
          AND C.KEYSTR = sp_readstdconfig.keystr;
END
$$;

CREATE FUNCTION sp_readportalconfig(portalid integer DEFAULT NULL, keystr text DEFAULT NULL,
                                    defaultvalue text DEFAULT NULL)
    RETURNS TABLE (VALUE text)
    LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    IF portalid IS NULL OR keystr IS NULL THEN
        RETURN;
    END IF;
    INSERT INTO PORTAL_CONFIG (PORTALID, KEYSTR, VALUESTR)
    VALUES (sp_readportalconfig.portalid, sp_readportalconfig.keystr, sp_readportalconfig.defaultvalue)
    ON CONFLICT (PORTALID, KEYSTR) DO NOTHING;
    RETURN QUERY
        SELECT C.VALUESTR FROM PORTAL_CONFIG C
        WHERE C.PORTALID = sp_readportalconfig.portalid AND C.KEYSTR = sp_readportalconfig.keystr;
END
$$;

-- The next free value of a table's integer key column. The counter row is locked for the
-- rest of the caller's transaction, so two callers never get the same value; the value also
-- stays above every key already in the table (rows written without the counter included).
CREATE FUNCTION spreadid2(tablename text, fieldname text) RETURNS integer
    LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    table_key text := lower(btrim(spreadid2.tablename));
    field_key text := lower(btrim(spreadid2.fieldname));
    highest integer;
    next_id integer;
BEGIN
    IF to_regclass(quote_ident(table_key)) IS NULL THEN
        RAISE EXCEPTION 'SPREADID2: there is no table %', tablename USING ERRCODE = 'undefined_table';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_schema = current_schema() AND table_name = table_key
                     AND column_name = field_key) THEN
        RAISE EXCEPTION 'SPREADID2: table % has no column %', tablename, fieldname
            USING ERRCODE = 'undefined_column';
    END IF;
    EXECUTE format('SELECT COALESCE(MAX(%I), 0) FROM %I', field_key, table_key) INTO highest;
    INSERT INTO STDCOUNTER (TABLENAME, FIELDNAME, LASTID)
    VALUES (table_key, field_key, highest)
    ON CONFLICT (TABLENAME, FIELDNAME) DO NOTHING;
    UPDATE STDCOUNTER SET LASTID = GREATEST(LASTID, highest) + 1
    WHERE TABLENAME = table_key AND FIELDNAME = field_key
    RETURNING LASTID INTO next_id;
    RETURN next_id;
END
$$;

-- A bcrypt hash that no password matches, compared against when the user is unknown so that
-- an unknown user and a wrong password take the same time and get the same answer.
CREATE FUNCTION portal_login_decoy_hash() RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT '$2a$08$mNIJRMQVRroze6MDhV/PLujirjB.c81w691CUldmpjLUiipiQ74WO'::text $$;

-- Portal login. A corporate login (ISCORP) checks the user's e-mail and password on the
-- portal and opens a session; a refusal is a result without rows, the same for an unknown
-- user, a wrong password and a disabled user. Guest logins by reservation (ISCORP false) are
-- not offered at the booths and are refused likewise.
CREATE FUNCTION sp_portal_login(hid integer DEFAULT NULL, email text DEFAULT NULL,
                                passorresid text DEFAULT NULL, iscorp boolean DEFAULT true,
                                portalid integer DEFAULT NULL)
    RETURNS TABLE (ID integer, SESSION text, NAME text, USERID integer)
    LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    account STDUSER%ROWTYPE;
    password_ok boolean;
    new_session uuid;
BEGIN
    SELECT U.* INTO account FROM STDUSER U
    WHERE U.PORTALID = sp_portal_login.portalid
      AND lower(U.EMAIL) = lower(btrim(sp_portal_login.email))
      AND U.ISDELETED = 0 AND U.ISDISABLED = 0;
    password_ok := crypt(COALESCE(sp_portal_login.passorresid, ''),
                         COALESCE(account.PASSWORDHASH, portal_login_decoy_hash()))
                   = COALESCE(account.PASSWORDHASH, portal_login_decoy_hash());
    IF account.ID IS NULL OR NOT password_ok OR NOT COALESCE(sp_portal_login.iscorp, false)
       OR COALESCE(sp_portal_login.passorresid, '') = '' THEN
        RETURN;
    END IF;
    INSERT INTO PORTAL_SESSION (PORTALID, USERID)
    VALUES (sp_portal_login.portalid, account.ID)
    RETURNING PORTAL_SESSION.ID INTO new_session;
    UPDATE STDUSER SET LASTLOGIN = LOCALTIMESTAMP WHERE STDUSER.ID = account.ID;
    RETURN QUERY SELECT account.ID, new_session::text,
                        btrim(account.FIRSTNAME || ' ' || account.LASTNAME), account.ID;
END
$$;
