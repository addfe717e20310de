-- Exchange rates of portal 282 for today and the past week, made when the demo is loaded so
-- that the booth always finds today's row. A rate is how many units one lira buys.
INSERT INTO STDEXCHANGERATES (PORTALID, HOTELID, DATE, TRY, EUR, USD, GBP, SAR, IRR, RUB, AED, CHF, JPY, AZN, GEL)
SELECT 282, 0, CURRENT_DATE - d, 1,
       1 / (36.50 + d * 0.02), 1 / (34.20 + d * 0.02), 1 / (43.80 + d * 0.03), 1 / 9.12,
       1 / 0.00081, 1 / 0.37, 1 / 9.31, 1 / 38.90, 1 / 0.228, 1 / 20.10, 1 / 12.60
FROM generate_series(0, 7) AS d;
