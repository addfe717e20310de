-- Engine features the park database relies on, and the bridge between T-SQL bit columns
-- and the program's bound booleans.
CREATE EXTENSION IF NOT EXISTS pgcrypto;

-- Columns that are bit on the park's SQL Server are SMALLINT 0/1 here, because the program's
-- statements compare them with 0 and 1 and wrap them in ISNULL(x,0). The program also binds
-- booleans into some of them (ISUSED := false); an assignment cast from boolean to smallint
-- lets those writes work unchanged. Creating a cast between built-in types needs a
-- superuser; without one the database still works for statements that write 0 and 1.
CREATE FUNCTION bit_from_boolean(value boolean) RETURNS smallint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT CASE WHEN value THEN 1::smallint ELSE 0::smallint END $$;

DO $$
BEGIN
    CREATE CAST (boolean AS smallint) WITH FUNCTION bit_from_boolean(boolean) AS ASSIGNMENT;
EXCEPTION
    WHEN insufficient_privilege THEN
        RAISE WARNING 'boolean values cannot be written into bit columns: creating the cast '
                      'from boolean to smallint needs a superuser';
    WHEN duplicate_object THEN
        NULL;
END
$$;

-- Key counters handed out by SPREADID2, one row per table column.
CREATE TABLE STDCOUNTER (
    TABLENAME  VARCHAR(128) NOT NULL,
    FIELDNAME  VARCHAR(128) NOT NULL,
    LASTID     INTEGER NOT NULL,
    PRIMARY KEY (TABLENAME, FIELDNAME)
);
