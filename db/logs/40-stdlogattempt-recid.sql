-- The record an entry is about: a row id, a guest's UID or a PNR, as the finder's actions
-- write them.
ALTER TABLE STDLOGATTEMPT ALTER COLUMN RECID TYPE VARCHAR(100);
