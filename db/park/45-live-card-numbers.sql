-- A card number opens the turnstile for one live holder only: no two guest rows that are not
-- disabled carry the same number. Rows without a number (NULL or empty) are not concerned.
CREATE UNIQUE INDEX UX_GUEST_LIVE_CARDNO ON PACKAGETOUR_RESERVATION_GUEST (CARDNO)
    WHERE ISDISABLED = 0 AND CARDNO <> '';
