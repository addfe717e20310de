-- A card number belongs to at most one live holder: two booths replacing cards at the same
-- moment cannot hand one number to two people, the second write is refused here. Disabled
-- and refunded holders (refunds disable too) keep their old numbers; an empty number is never
-- taken.
CREATE UNIQUE INDEX UX_PACKAGETOUR_RESERVATION_GUEST_LIVE_CARDNO
    ON PACKAGETOUR_RESERVATION_GUEST (CARDNO) WHERE ISDISABLED = 0 AND CARDNO <> '';
