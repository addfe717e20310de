-- The demo park: portal 282 with its currencies, markets, booths, users, agencies, products,
-- price lists, ticket types and campaigns. Passwords of the demo users are in db/README.md.

INSERT INTO STDCURCODE (ID, CODE3, NAME) VALUES
    (142, 'TRY', 'Türk Lirası'), (49, 'EUR', 'Euro'), (150, 'USD', 'Amerikan Doları'),
    (52, 'GBP', 'İngiliz Sterlini'), (121, 'SAR', 'Suudi Arabistan Riyali'),
    (69, 'IRR', 'İran Riyali'), (119, 'RUB', 'Rus Rublesi'), (1, 'AED', 'BAE Dirhemi'),
    (30, 'CHF', 'İsviçre Frangı'), (75, 'JPY', 'Japon Yeni'), (6, 'AZN', 'Azerbaycan Manatı'),
    (56, 'GEL', 'Gürcistan Larisi');

INSERT INTO HOTEL_MARKET (ID, PORTALID, MARKET, ISDOMESTIC) VALUES
    (1444, 282, 'Yerli', 1), (1453, 282, 'Yabancı', 0);

INSERT INTO TOUR_PARK_BOOTH (ID, PORTALID, BOOTHNO, NAME, LOCATION, CARI_KOD) VALUES
    (1, 282, '1', 'Ana Giriş Gişe 1', 'Ana Giriş', '100.01.001'),
    (2, 282, '2', 'Ana Giriş Gişe 2', 'Ana Giriş', '100.01.002'),
    (12, 282, '12', 'Jungle Kapısı Gişe 12', 'Jungle Kapısı', '100.01.012'),
    (40, 282, '40', 'Aquapark Gişesi', 'Aquapark', '100.01.040'),
    (41, 282, '41', 'Aquapark Gişesi 2', 'Aquapark', '100.01.041'),
    (1053, 282, '1053', 'Otel Resepsiyonu', 'Otel', '100.01.053'),
    (1024, 282, '1024', 'Test Gişesi', 'Bilgi İşlem', NULL);

-- Users of every authority level the booth distinguishes; the hashes are made here, at load
-- time, with a fresh salt each.
INSERT INTO STDUSER (ID, PORTALID, EMAIL, FIRSTNAME, LASTNAME, PASSWORDHASH, ADMINLEVEL)
SELECT U.ID, 282, U.EMAIL, U.FIRSTNAME, U.LASTNAME, crypt(U.PASSWORD, gen_salt('bf', 8)), U.LEVEL
FROM (VALUES (1, 'seviye0@kavrupol.demo', 'Stajyer', 'Kasiyer', 'Kavrupol-0', 0),
             (2, 'seviye1@kavrupol.demo', 'Ayşe', 'Yılmaz', 'Kavrupol-1', 1),
             (3, 'seviye4@kavrupol.demo', 'Mehmet', 'Kaya', 'Kavrupol-4', 4),
             (4, 'seviye5@kavrupol.demo', 'Zeynep', 'Demir', 'Kavrupol-5', 5),
             (5, 'seviye8@kavrupol.demo', 'Mustafa', 'Şahin', 'Kavrupol-8', 8),
             (6, 'seviye9@kavrupol.demo', 'Elif', 'Çelik', 'Kavrupol-9', 9),
             (7, 'seviye10@kavrupol.demo', 'Ahmet', 'Öztürk', 'Kavrupol-10', 10))
     AS U (ID, EMAIL, FIRSTNAME, LASTNAME, PASSWORD, LEVEL);

INSERT INTO PORTAL_SELLER_GROUP (ID, PORTALID, NAME) VALUES
    (1, 282, 'Seyahat Acenteleri'), (2, 282, 'Kurumlar'), (3, 282, 'Oteller');

-- Agencies: with and without commission, on their own price list or on another's, and two
-- that the booths must not offer (deleted, disabled).
INSERT INTO PORTAL_SELLER (ID, PORTALID, COMPANYNAME, GROUPID, PRICEPORTALSELLERID, COMMISSIONRATE, CARI_KOD, ISDELETED, ISDISABLED) VALUES
    (501, 282, 'Gezgin Turizm', 1, NULL, 15, '120.01.501', 0, 0),
    (502, 282, 'Mavi Yolculuk Seyahat', 1, NULL, 0, '120.01.502', 0, 0),
    (503, 282, 'Kavrupol Belediyesi', 2, NULL, 0, '120.02.503', 0, 0),
    (504, 282, 'Deniz Otel', 3, NULL, 10, '120.03.504', 0, 0),
    (505, 282, 'Eski Acente', 1, NULL, 12, '120.01.505', 1, 0),
    (506, 282, 'Askıdaki Acente', 1, NULL, 12, '120.01.506', 0, 1);
UPDATE PORTAL_SELLER SET PRICEPORTALSELLERID = 501 WHERE ID IN (501, 502, 505, 506);
UPDATE PORTAL_SELLER SET PRICEPORTALSELLERID = ID WHERE ID IN (503, 504);

-- Ticket types. 84 renews and 97 extends a card; 89 is the one-week card.
INSERT INTO PACKAGETOUR_TICKETTYPE (ID, PORTALID, TICKETTYPE, ROLEID, REASONREQUIRED, ISDELETED, ISDISABLED) VALUES
    (80, 282, 'Standart', NULL, NULL, 0, 0),
    (84, 282, 'Kart Yenileme', NULL, NULL, 0, 0),
    (89, 282, 'Haftalık Kart', NULL, NULL, 0, 0),
    (91, 282, 'Öğrenci', NULL, 'Öğrenci Belgesi,Okul Kartı,Veli Beyanı', 0, 0),
    (92, 282, 'Şehit ve Gazi Yakını', 3, 'Şehit Yakını Kimliği,Gazi Kimliği', 0, 0),
    (95, 282, 'Personel', 3, 'Personel Kartı', 0, 0),
    (97, 282, 'Kart Uzatma', NULL, NULL, 0, 0),
    (98, 282, 'Eski Protokol', NULL, NULL, 0, 1),
    (99, 282, 'Silinmiş Tip', NULL, NULL, 1, 0);

-- Products: tickets (PLU 1), cards (PLU 2) and session products (PLU 3 and above). One
-- product is only sold at booths 3 and 12, one has no quota left and one has none at all.
INSERT INTO PACKAGETOUR (ID, PORTALID, NAME, VALIDPERIOD, PLU, ISCARDREQUIRED, CURRENCYID, SEASONFROM, SEASONTO,
                         QUOTA, RESCOUNT, DESTINATIONLOCATION, PORTALORDER, ERPCODE) VALUES
    (4901, 282, 'Günlük Giriş Bileti', 1, 1, 0, 142, NULL, NULL, 1000000, 0, NULL, 10, 'STK-4901'),
    (4902, 282, 'Jungle Macera Bileti', 1, 1, 0, 142, NULL, NULL, 500000, 0, NULL, 9, 'STK-4902'),
    (4903, 282, 'Akşam Giriş Bileti', 1, 1, 0, 142, NULL, NULL, 200000, 0, NULL, 8, 'STK-4903'),
    (4904, 282, 'Gişe 12 Özel Bileti', 1, 1, 0, 142, NULL, NULL, 10000, 0, ',3,12,', 7, 'STK-4904'),
    (4905, 282, 'Tükenmiş Konser Bileti', 1, 1, 0, 142, NULL, NULL, 50, 50, NULL, 6, 'STK-4905'),
    (4906, 282, 'Satışa Kapalı Etkinlik', 1, 1, 0, 142, NULL, NULL, NULL, 0, NULL, 5, 'STK-4906'),
    (4925, 282, 'Yıllık Kart', 365, 2, 1, 142, NULL, NULL, 100000, 0, NULL, 10, 'STK-4925'),
    (4926, 282, 'Sezon Kartı', 180, 2, 1, 142, NULL, NULL, 100000, 0, NULL, 9, 'STK-4926'),
    (4927, 282, 'VIP Kart', 365, 2, 1, 142, NULL, NULL, 1000, 0, NULL, 8, 'STK-4927'),
    (4930, 282, 'Dinozor Gösterisi', 1, 3, 0, 142, NULL, NULL, 300000, 0, NULL, 10, 'STK-4930'),
    (4931, 282, 'Aquapark Seansı', 1, 5, 0, 142, NULL, NULL, 300000, 0, NULL, 9, 'STK-4931'),
    (4932, 282, '4D Sinema Seansı', 1, 4, 0, 142, NULL, NULL, 300000, 0, NULL, 8, 'STK-4932');

-- Campaigns: general codes, single-use codes, person limits, one bound to an agency account,
-- the mobile operator's (CODE 'TTELEKOM', also partner 75) and the deal site's (31, 37).
INSERT INTO PACKAGETOUR_CAMPAIGN (ID, PORTALID, NAME, CODE, NOTES, TYPE, ISDELETED, SELLFROM, SELLTO,
                                  MAXPAX, MINPAX, PORTALSELLERID, DISCOUNTPERCENT) VALUES
    (1, 282, 'Yaz Kampanyası', 'YAZ25', 'Genel kod, %25 indirim', 0, 0, NULL, NULL, NULL, NULL, NULL, 25),
    (2, 282, 'Okul Grupları', NULL, 'Tek kullanımlık kodlar, 10-40 kişi', 1, 0, NULL, NULL, 40, 10, NULL, 30),
    (3, 282, 'Aile Paketi', 'AILE4', 'En az 3, en çok 4 kişi', 0, 0, NULL, NULL, 4, 3, NULL, 15),
    (4, 282, 'Gezgin Cari Kampanyası', NULL, 'Gezgin Turizm cari hesabına işlenir', 1, 0, NULL, NULL, NULL, NULL, 501, 10),
    (5, 282, 'Geçen Yılın Kampanyası', 'ESKI24', 'Satış süresi bitti', 0, 0, NULL, LOCALTIMESTAMP - interval '30 days', NULL, NULL, NULL, 50),
    (6, 282, 'Silinmiş Kampanya', 'SIL01', NULL, 0, 1, NULL, NULL, NULL, NULL, NULL, 50),
    (31, 282, 'Fırsat Sitesi', NULL, 'Fırsat sitesi sipariş kodları', 2, 0, NULL, NULL, NULL, NULL, NULL, 40),
    (37, 282, 'Fırsat Sitesi 2', NULL, 'Fırsat sitesi ikinci fırsat', 2, 0, NULL, NULL, NULL, NULL, NULL, 35),
    (75, 282, 'Turk Telekom', 'TTELEKOM', 'Operatör kampanyası: cep no + şifre', 2, 0, NULL, NULL, 1, NULL, NULL, 20);

INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED)
SELECT 282, 2, 'OKUL-' || lpad(n::text, 4, '0'), (n = 1)::integer FROM generate_series(1, 20) AS n
UNION ALL
SELECT 282, 4, 'GZG-' || (1000 + n), 0 FROM generate_series(1, 10) AS n
UNION ALL
SELECT 282, 31, (3100000 + n)::text, (n <= 2)::integer FROM generate_series(1, 10) AS n
UNION ALL
SELECT 282, 37, (3700000 + n)::text, 0 FROM generate_series(1, 5) AS n
UNION ALL
SELECT 282, 75, '5321234567' || 'AB12CD3' || n, 0 FROM generate_series(1, 3) AS n
UNION ALL
SELECT 282, C.ID, 'CIFT2026', 0 FROM (VALUES (2), (4)) AS C (ID);

-- Price lists. The public list prices every product; the foreign market, ticket types,
-- agencies and one campaign have their own rows.
INSERT INTO PACKAGETOUR_EXCURSIONRATES (PORTALID, PACKAGETOURID, PORTALSELLERID, MARKETID, TICKETTYPEID, CAMPAIGNID,
                                        ADULTPRICE, CHILDPRICE, BABYPRICE, SP1PRICE, SP2PRICE) VALUES
    (282, 4901, NULL, NULL, NULL, NULL, 450, 300, 0, 225, 0),
    (282, 4902, NULL, NULL, NULL, NULL, 600, 400, 0, 300, 0),
    (282, 4903, NULL, NULL, NULL, NULL, 250, 180, 0, 125, 0),
    (282, 4904, NULL, NULL, NULL, NULL, 300, 200, 0, 150, 0),
    (282, 4905, NULL, NULL, NULL, NULL, 900, 900, NULL, 900, NULL),
    (282, 4906, NULL, NULL, NULL, NULL, 100, 100, 0, 100, 0),
    (282, 4925, NULL, NULL, NULL, NULL, 2500, 1800, NULL, 1250, NULL),
    (282, 4926, NULL, NULL, NULL, NULL, 1500, 1000, NULL, 750, NULL),
    (282, 4927, NULL, NULL, NULL, NULL, 5000, 3500, NULL, 2500, NULL),
    (282, 4930, NULL, NULL, NULL, NULL, 120, 90, 0, 60, 0),
    (282, 4931, NULL, NULL, NULL, NULL, 200, 150, 0, 100, 0),
    (282, 4932, NULL, NULL, NULL, NULL, 150, 100, 0, 75, 0),
    (282, 4901, NULL, 1453, NULL, NULL, 600, 400, 0, 300, 0),
    (282, 4902, NULL, 1453, NULL, NULL, 800, 550, 0, 400, 0),
    (282, 4901, NULL, NULL, 91, NULL, 300, 300, NULL, NULL, NULL),
    (282, 4901, NULL, NULL, 92, NULL, 0, 0, 0, 0, 0),
    (282, 4901, NULL, NULL, 95, NULL, 100, 100, 0, NULL, NULL),
    (282, 4925, NULL, NULL, 89, NULL, 700, 500, NULL, 350, NULL),
    (282, 4926, NULL, NULL, 84, NULL, 900, 600, NULL, 450, NULL),
    (282, 4926, NULL, NULL, 97, NULL, 1200, 800, NULL, 600, NULL),
    (282, 4901, 501, NULL, NULL, NULL, 400, 270, 0, 200, 0),
    (282, 4902, 501, NULL, NULL, NULL, 520, 350, 0, 260, 0),
    (282, 4925, 501, NULL, NULL, NULL, 2200, 1600, NULL, 1100, NULL),
    (282, 4901, 503, NULL, NULL, NULL, 350, 220, 0, 175, 0),
    (282, 4901, 504, NULL, NULL, NULL, 420, 280, 0, 210, 0),
    (282, 4901, NULL, NULL, NULL, 3, 380, 250, 0, 190, 0);

-- Settings kept by the park database.
INSERT INTO STDCONFIG (PROGNAME, SECTIONSTR, KEYSTR, VALUESTR) VALUES
    ('Nesk', 'Nesk', 'Yazarkasa Fislerini Fislimitine Gore Bolerek Kes', '0'),
    ('Nesk', 'Nesk', 'Yazarkasa Fis Limiti', '1200');
INSERT INTO PORTAL_CONFIG (PORTALID, KEYSTR, VALUESTR) VALUES
    (282, 'Analizler Admin Level Seviyesi', '8'),
    (282, 'Kart Misafir Bilgileri Alanlar Zorunlu', '1'),
    (282, 'Yazarkas Log Dizini', 'FP300ServiceLog');
