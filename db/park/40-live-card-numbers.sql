-- A card number belongs to at most one live holder: two booths replacing cards at the same
-- moment cannot hand one number to two people, the second write is refused here. Disabled
-- and refunded holders (refunds disable too) keep their old numbers; an empty number is never
-- taken. A number is one number whatever its case and the blanks around it (the booth stores
-- it trimmed and upper-cased; rows from before compare so too).
CREATE UNIQUE INDEX UX_PACKAGETOUR_RESERVATION_GUEST_LIVE_CARDNO
    ON PACKAGETOUR_RESERVATION_GUEST (UPPER(LTRIM(RTRIM(CARDNO))))
    WHERE ISDISABLED = 0 AND LTRIM(RTRIM(CARDNO)) <> '';
