-- English and German texts of a few of the table dataset's messages.
INSERT INTO LANGSENT (LANGSENTID, LANGSENT, FORMNAME, COMPNAME) VALUES
    (1, 'TRANSACTION KULLANıLDığıNDA FILTRE KULLANıLAMAZ.!', '', ''),
    (2, 'LOG KAYDEDILEMEDI; ', '', '');
SELECT setval(pg_get_serial_sequence('langsent', 'langsentid'), 2);

INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION) VALUES
    (1, 'EN', 'Filters cannot be used while a transaction is in use.'),
    (1, 'DE', 'Filter sind während einer Transaktion nicht verfügbar.'),
    (2, 'EN', 'The log row could not be saved; ');
