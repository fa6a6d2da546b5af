-- Demo reference database of Vlietkompas (built into Database/ZRV_tarnel.mdb).
--
-- A small, internally consistent model of the Dutch Rhine branches, the
-- Meuse and the Vecht for two references, "ZRV" and "HNT": norm discharges
-- of 15,000 m3/s at Lobith (Meuse 3,800 and 3,650 m3/s at Borgharen) and
-- default tasks at 16,000 m3/s. The figures are rounded public figures,
-- not measured data; README.md beside this file explains them and holds the
-- plausibility table (plausibility.py prints it).
--
-- The program checks the tables against each other; keep these rules when
-- editing:
-- * every chain of RIDup ends in a negative id (0, 8 and 10 are the tops);
-- * every unsafe point has a DikeInfo row covering it;
-- * RiverData, TaakstellingenData, Results and the IVB task rows use the
--   points of table "pts" below, so they always line up with the river data;
-- * every project has a ProjectCosts row whose financing shares sum to 1;
-- * retention areas: B = A + C and C > A keep the roots of the peak relation
--   real and make the peak equal to the task discharge without volume;
-- * OnOffGroups and ShutOut name only existing projects, and never the three
--   partition projects (SCHOT_*), whose state the computation sets itself.
--
-- Booleans are stored as 0 / -1. Text keys compare without regard to case.
-- Rows of tables without a key are read in the order they are inserted.

PRAGMA foreign_keys = OFF;
BEGIN;

-- ---------------------------------------------------------------------------
-- References. Both take the discharges of the 1996 boundary conditions as
-- their norm (15,000 m3/s at Lobith) and ask for tasks at higher design
-- discharges: by default 16,000 m3/s at Lobith (the extra 1,000 m3/s
-- splits into 635 on the Waal, 211 on the Neder-Rijn and 154 on the
-- IJssel). "ZRV" switches the partition logic; "HNT" derives the tasks of
-- the Boven-Rijn and the Pannerdensch Kanaal from the branches below.
CREATE TABLE "References"("ID" TEXT COLLATE NOCASE, "Description" TEXT, "Study" TEXT, "Order" INTEGER);
INSERT INTO "References" VALUES
  ('ZRV', 'Ruimte voor de rivier, maatgevende afvoer 16.000 m3/s', 'Ruimte voor de Rivier', 1),
  ('HNT', 'Hydraulische randvoorwaarden 2001, maatgevende afvoer 16.000 m3/s', 'Hydraulische randvoorwaarden', 2);

-- ---------------------------------------------------------------------------
-- Branches. 0 Boven-Rijn, 8 Maas and 10 Overijsselse Vecht are the tops.
-- River kilometres run on through the bifurcations, so a distance along the
-- river is a difference of kilometres.
CREATE TABLE "Rivers"("RiverID" INTEGER, "Name" TEXT, "BeginKm" FLOAT, "EndKm" FLOAT,
  "RIDup" TEXT, "RIDdown" TEXT, "AreaCode" TEXT COLLATE NOCASE, "GroupNrs" TEXT);
INSERT INTO "Rivers" VALUES
  (0,  'Boven-Rijn',          857.5, 867.0, '-1', '1,2',  'BoR', NULL),
  (1,  'Pannerdensch Kanaal', 867.0, 878.5, '0',  '3,4',  'BoR', NULL),
  (2,  'Waal',                867.0, 952.0, '0',  '5',    'BoR', NULL),
  (3,  'IJssel',              878.5, 995.0, '1',  '9',    'BoR', NULL),
  (4,  'Neder-Rijn',          878.5, 946.0, '1',  '6',    'BoR', NULL),
  (5,  'Boven-Merwede',       952.0, 962.0, '2',  '7,13', 'BER', NULL),
  (6,  'Lek',                 946.0, 989.0, '4',  '',     'BER', NULL),
  (7,  'Beneden-Merwede',     962.0, 977.0, '5',  '',     'BER', NULL),
  (8,  'Maas',                 15.0, 230.0, '-1', '14',   'MAS', NULL),
  (9,  'IJsseldelta',         995.0,   2.0, '3',  '',     'IJD', NULL),
  (10, 'Overijsselse Vecht',   28.0,  52.0, '-1', '11',   'IJD', NULL),
  (11, 'Zwarte Water',          0.0,  12.0, '10', '12',   'IJD', NULL),
  (12, 'Zwarte Meer',          12.0,  20.0, '11', '',     'IJD', NULL),
  (13, 'Nieuwe Merwede',      962.0, 980.0, '5',  '',     'BER', NULL),
  (14, 'Amer',                240.0, 252.0, '8',  '',     'BER', NULL),
  (1001, 'Rijntakken',        NULL,  NULL,  NULL, NULL,   NULL,  '2,3,4'),
  (1002, 'Benedenrivieren',   NULL,  NULL,  NULL, NULL,   NULL,  '5,6,7,13'),
  (1003, 'IJssel- en Vechtdelta', NULL, NULL, NULL, NULL,  NULL,  '9,10,11,12');

-- Norm discharges per reference and branch (m3/s), the discharges of the
-- 1996 boundary conditions: the branches below a bifurcation carry together
-- what the branch above carries. The Meuse is 3,800 m3/s at Borgharen for
-- "ZRV" and 3,650 m3/s for "HNT".
CREATE TABLE "NormFlows"("RefID" TEXT COLLATE NOCASE, "RiverID" INTEGER, "NormFlow" FLOAT);
CREATE TEMP TABLE flows("RiverID" INTEGER, q FLOAT);
INSERT INTO flows VALUES
  (0, 15000), (1, 5470), (2, 9530), (3, 2305), (4, 3165), (5, 9530), (6, 3165), (7, 3630),
  (9, 2305), (10, 550), (11, 620), (12, 620), (13, 5900), (14, 3550);
INSERT INTO "NormFlows"
SELECT r."ID", f."RiverID", f.q FROM (SELECT 'ZRV' AS "ID", 1 AS ord UNION ALL SELECT 'HNT', 2) r CROSS JOIN flows f
ORDER BY r.ord, f."RiverID";
INSERT INTO "NormFlows" VALUES ('ZRV', 8, 3800), ('HNT', 8, 3650);

-- Dike raising cost rates per class of raising (M euro per km). The first
-- matching row counts, so side rows come before the row for both sides.
CREATE TABLE "DikeInfo"("RiverID" INTEGER, "Side" TEXT, "BeginKm" FLOAT, "EndKm" FLOAT,
  "dike_cost_0-20" FLOAT, "dike_cost_20-60" FLOAT, "dike_cost_60-100" FLOAT, "dike_cost_100+" FLOAT);
INSERT INTO "DikeInfo" VALUES
  (0,  'B', 857.0, 867.5, 1.2, 2.6, 4.1, 6.5),
  (1,  'B', 867.0, 879.0, 1.1, 2.4, 3.9, 6.2),
  (2,  'L', 867.0, 900.0, 1.5, 3.0, 4.8, 7.5),
  (2,  'B', 867.0, 952.5, 1.3, 2.8, 4.4, 6.9),
  (3,  'R', 878.0, 940.0, 0.9, 2.0, 3.3, 5.2),
  (3,  'B', 878.0, 995.5, 1.0, 2.2, 3.5, 5.6),
  (4,  'B', 878.0, 946.5, 1.0, 2.3, 3.7, 5.9),
  (5,  'B', 952.0, 962.5, 1.6, 3.2, 5.0, 7.8),
  (6,  'b', 946.0, 989.5, 1.4, 2.9, 4.6, 7.1),
  (7,  'B', 962.0, 977.5, 1.7, 3.4, 5.3, 8.2),
  (8,  'B',  15.0, 230.0, 0.8, 1.9, 3.1, 4.9),
  (9,  'B',   0.0, 1000.5, 1.2, 2.5, 4.0, 6.3),
  (10, 'B',  28.0,  52.5, 0.9, 2.0, 3.2, 5.0),
  (11, 'B',   0.0,  12.5, 1.0, 2.1, 3.4, 5.3),
  (12, 'B',  12.0,  20.5, 1.0, 2.1, 3.4, 5.3),
  (13, 'B', 962.0, 980.5, 1.5, 3.1, 4.9, 7.6),
  (14, 'B', 240.0, 252.5, 1.3, 2.7, 4.3, 6.7);

-- ---------------------------------------------------------------------------
-- Helper tables for the generated rows (dropped at the end).
-- The points of every branch, in the program's order (KmCode descending,
-- then RivKm ascending); seq numbers them from 0 along the branch; lvl is
-- the design water level of "ZRV" (m +NAP, rounded public figures: Lobith
-- about 16.8, Nijmegen 14.3, Arnhem 14.5, Deventer 6.9, Kampen 2.4,
-- Dordrecht 3.3, Venlo 18, Heusden 5.6). Levels fall downstream and join at
-- the bifurcations.
CREATE TEMP TABLE pts("RiverID" INTEGER, "KmCode" TEXT, "RivKm" FLOAT, seq INTEGER, lvl FLOAT);
INSERT INTO pts VALUES
  (0, 'R', 858, 0, 17.20), (0, 'R', 860, 1, 17.00), (0, 'R', 862, 2, 16.80), (0, 'R', 864, 3, 16.60),
  (0, 'R', 866, 4, 16.40),
  (1, 'R', 868, 0, 16.15), (1, 'R', 871, 1, 15.80), (1, 'R', 874, 2, 15.45), (1, 'R', 877, 3, 15.10),
  (2, 'R', 870, 0, 15.95), (2, 'R', 880, 1, 14.85), (2, 'R', 890, 2, 13.80), (2, 'R', 900, 3, 12.75),
  (2, 'R', 910, 4, 11.70), (2, 'R', 920, 5, 10.60), (2, 'R', 930, 6, 9.45), (2, 'R', 940, 7, 8.25),
  (2, 'R', 950, 8, 7.00),
  (3, 'R', 880, 0, 14.75), (3, 'R', 900, 1, 12.10), (3, 'R', 920, 2, 9.65), (3, 'R', 940, 3, 7.35),
  (3, 'R', 960, 4, 5.30), (3, 'R', 980, 5, 3.60),
  (4, 'R', 880, 0, 14.75), (4, 'R', 890, 1, 13.55), (4, 'R', 900, 2, 12.35), (4, 'R', 910, 3, 11.10),
  (4, 'R', 920, 4, 9.85), (4, 'R', 940, 5, 7.30),
  (5, 'R', 953, 0, 6.60), (5, 'R', 956, 1, 6.20), (5, 'R', 959, 2, 5.80), (5, 'R', 962, 3, 5.40),
  (6, 'R', 950, 0, 6.00), (6, 'R', 960, 1, 4.90), (6, 'R', 970, 2, 3.90), (6, 'R', 980, 3, 3.20),
  (7, 'R', 965, 0, 4.95), (7, 'R', 970, 1, 4.25), (7, 'R', 975, 2, 3.65),
  (8, 'M', 20, 0, 44.60), (8, 'M', 60, 1, 28.20), (8, 'M', 100, 2, 18.90), (8, 'M', 140, 3, 14.60),
  (8, 'M', 180, 4, 9.80), (8, 'M', 220, 5, 5.60),
  -- the IJssel delta runs on two kilometre systems: IJssel km, then Keteldiep km
  (9, 'R', 996, 0, 2.30), (9, 'R', 998, 1, 2.22), (9, 'R', 1000, 2, 2.15), (9, 'K', 0.5, 3, 2.05),
  (9, 'K', 1.5, 4, 1.95),
  (10, 'V', 30, 0, 4.60), (10, 'V', 40, 1, 3.70), (10, 'V', 50, 2, 2.90),
  (11, 'Z', 2, 0, 2.65), (11, 'Z', 6, 1, 2.30), (11, 'Z', 10, 2, 1.95),
  (12, 'Z', 14, 0, 1.75), (12, 'Z', 18, 1, 1.62),
  (13, 'R', 963, 0, 5.20), (13, 'R', 968, 1, 4.50), (13, 'R', 973, 2, 3.85), (13, 'R', 978, 3, 3.25),
  (14, 'M', 244, 0, 3.20), (14, 'M', 247, 1, 2.95), (14, 'M', 250, 2, 2.75);

-- Per branch: the dike length a point stands for (m).
CREATE TEMP TABLE branchlen("RiverID" INTEGER, len FLOAT);
INSERT INTO branchlen VALUES
  (0, 2000), (1, 3000), (2, 10000), (3, 20000), (4, 10000), (5, 3000), (6, 10000), (7, 5000),
  (8, 40000), (9, 2000), (10, 10000), (11, 4000), (12, 4000), (13, 5000), (14, 3000);

-- Per reference: the level shift against "ZRV" and the factor on the tasks.
CREATE TEMP TABLE refs("ID" TEXT, ord INTEGER, shift FLOAT, taskf FLOAT);
INSERT INTO refs VALUES ('ZRV', 1, 0.0, 1.0), ('HNT', 2, -0.05, 1.1);

-- The branches upstream of each branch (itself included), with the number
-- of steps up: the effects of a measure reach the branches above it.
CREATE TEMP TABLE anc("RiverID" INTEGER, "Up" INTEGER, steps INTEGER);
INSERT INTO anc
WITH RECURSIVE a(b, u, n) AS (
  SELECT "RiverID", "RiverID", 0 FROM "Rivers" WHERE "RiverID" < 1000
  UNION ALL
  SELECT a.b, CAST(v."RIDup" AS INTEGER), a.n + 1 FROM a JOIN "Rivers" v ON v."RiverID" = a.u
  WHERE CAST(v."RIDup" AS INTEGER) >= 0 AND a.n < 10)
SELECT b, u, n FROM a;

-- ---------------------------------------------------------------------------
-- River data per point and reference.
CREATE TABLE "RiverData"("RiverID" INTEGER, "RefID" TEXT COLLATE NOCASE, "KmCode" TEXT COLLATE NOCASE,
  "RivKm" DOUBLE, "Korvelin" FLOAT, "Korvelin2" FLOAT, "Korvelin3" FLOAT, "AreaCode" TEXT,
  "DikeOverL" DOUBLE, "DikeOverR" DOUBLE, "DikeLenL" DOUBLE, "DikeLenR" DOUBLE,
  "DikeStabilityL" TEXT, "DikeStabilityR" TEXT, "DikeCostStabilizingL" DOUBLE, "DikeCostStabilizingR" DOUBLE,
  "Level" FLOAT);
INSERT INTO "RiverData"
SELECT p."RiverID", r."ID", p."KmCode", p."RivKm",
       round(0.05 + 0.01 * (p.seq % 3), 2), 0.03, 0.02,
       CASE WHEN p.seq % 4 = 2 THEN NULL ELSE v."AreaCode" END,
       round(0.45 - 0.15 * (p.seq % 4) - r.shift, 2), round(0.35 - 0.10 * ((p.seq + 1) % 4) - r.shift, 2),
       b.len, b.len,
       CASE p.seq % 3 WHEN 0 THEN 'S' WHEN 1 THEN 'I' ELSE NULL END,
       CASE WHEN p.seq % 4 = 3 THEN 'I' ELSE 'S' END,
       CASE WHEN p.seq % 3 = 1 THEN 1.5 ELSE NULL END,
       CASE WHEN p.seq % 4 = 3 THEN 2.0 ELSE 0 END,
       round(p.lvl + r.shift, 2)
FROM refs r CROSS JOIN pts p JOIN branchlen b ON b."RiverID" = p."RiverID"
  JOIN "Rivers" v ON v."RiverID" = p."RiverID"
ORDER BY r.ord, p."RiverID", p.seq;

-- ---------------------------------------------------------------------------
-- Trajectories and areas.
CREATE TABLE "Trajecten"("TrajectID" INTEGER, "Traject" TEXT);
INSERT INTO "Trajecten" VALUES
  (1, 'Boven-Rijn en Pannerdensch Kanaal'), (2, 'Waal'), (3, 'IJssel'),
  (4, 'Neder-Rijn en Lek'), (5, 'Benedenrivieren'), (6, 'Maas');

CREATE TABLE "Areas"("AreaCode" TEXT COLLATE NOCASE, "AreaDescription" TEXT);
INSERT INTO "Areas" VALUES
  ('BER', 'Benedenrivieren'), ('BoR', 'Bovenrivieren'), ('IJD', 'IJsseldelta'), ('MAS', 'Maas');

-- ---------------------------------------------------------------------------
-- Tasks: the water level lowering (m) a design discharge asks for.
-- Branches 2, 3, 4 and 9 (which follows the IJssel) have three tasks, for
-- 16,000, 17,000 and 18,000 m3/s at Lobith, each with the branch's share of
-- the extra discharge; the first is the default. The Vecht branches 10 to
-- 12 share three tasks by their own extra discharge. Branches 0 and 1 have
-- one task each (used as it is by "ZRV") and two families of partial tasks
-- that the split interpolates: by height (DeltaH -0.5, 0, 0.5, 1.0 m, the
-- value being the height) and by extra discharge (0, twice and three times
-- the default). The default task of a branch is a member of its discharge
-- family, so every discharge key has one row. The lower-river and Meuse branches get their tasks from the IVB
-- matrix below.
CREATE TABLE "TaakStellingen"("Code" TEXT COLLATE NOCASE, "RiverID" INTEGER, "RefID" TEXT COLLATE NOCASE,
  "Name" TEXT, "Description" TEXT, "DeltaQ" FLOAT, "DeltaH" DOUBLE, "TaskArea" DOUBLE,
  "Partial task" BOOLEAN DEFAULT 0);

-- The branch's extra discharge at 16,000 m3/s at Lobith (the default task).
CREATE TEMP TABLE share("RiverID" INTEGER, dq FLOAT);
INSERT INTO share VALUES (0, 1000), (1, 365), (2, 635), (3, 154), (4, 211), (9, 154), (10, 50), (11, 50), (12, 50);

-- m: the multiple of the default extra discharge; dh: the height key.
CREATE TEMP TABLE taskdef("RiverID" INTEGER, m INTEGER, dh DOUBLE, partial INTEGER, suffix TEXT);
INSERT INTO taskdef VALUES
  (0, 1, NULL, 0, 'Q1'), (1, 1, NULL, 0, 'Q1'),
  (0, NULL, -0.5, -1, 'Hm050'), (0, NULL, 0.0, -1, 'H000'), (0, NULL, 0.5, -1, 'H050'), (0, NULL, 1.0, -1, 'H100'),
  (0, 0, NULL, -1, 'P0'), (0, 2, NULL, -1, 'P2'), (0, 3, NULL, -1, 'P3'),
  (1, NULL, -0.5, -1, 'Hm050'), (1, NULL, 0.0, -1, 'H000'), (1, NULL, 0.5, -1, 'H050'), (1, NULL, 1.0, -1, 'H100'),
  (1, 0, NULL, -1, 'P0'), (1, 2, NULL, -1, 'P2'), (1, 3, NULL, -1, 'P3'),
  (2, 1, NULL, 0, 'Q1'), (2, 2, NULL, 0, 'Q2'), (2, 3, NULL, 0, 'Q3'),
  (3, 1, NULL, 0, 'Q1'), (3, 2, NULL, 0, 'Q2'), (3, 3, NULL, 0, 'Q3'),
  (4, 1, NULL, 0, 'Q1'), (4, 2, NULL, 0, 'Q2'), (4, 3, NULL, 0, 'Q3'),
  (9, 1, NULL, 0, 'Q1'), (9, 2, NULL, 0, 'Q2'), (9, 3, NULL, 0, 'Q3'),
  (10, 1, NULL, 0, 'Q1'), (10, 2, NULL, 0, 'Q2'), (10, 3, NULL, 0, 'Q3'),
  (11, 1, NULL, 0, 'Q1'), (11, 2, NULL, 0, 'Q2'), (11, 3, NULL, 0, 'Q3'),
  (12, 1, NULL, 0, 'Q1'), (12, 2, NULL, 0, 'Q2'), (12, 3, NULL, 0, 'Q3');

INSERT INTO "TaakStellingen"
SELECT r."ID" || '_T' || t."RiverID" || '_' || t.suffix, t."RiverID", r."ID",
       CASE WHEN t.dh IS NOT NULL THEN 'Deeltaak ' || printf('%+.1f', t.dh) || ' m'
            WHEN t."RiverID" >= 10 THEN 'Taakstelling +' || CAST(t.m * s.dq AS INTEGER) || ' m3/s'
            ELSE 'Taakstelling ' || printf('%d.000', 15 + t.m) || ' m3/s' END,
       v."Name" || ': ' || CASE WHEN t.partial THEN 'deeltaak' ELSE 'taakstelling' END || ' ' || r."ID" ||
         CASE WHEN t.dh IS NULL AND t."RiverID" < 10 THEN ' bij ' || printf('%d.000', 15 + t.m) || ' m3/s' ELSE '' END,
       t.m * s.dq, t.dh, round(50.0 + coalesce(t.m * s.dq, 0) / 20.0 + coalesce(t.dh, 0) * 40.0, 1), t.partial
FROM refs r CROSS JOIN taskdef t JOIN "Rivers" v ON v."RiverID" = t."RiverID" JOIN share s ON s."RiverID" = t."RiverID"
ORDER BY r.ord, t.rowid;

-- Task values per point: 0.25 m at the default discharge, in proportion to
-- the extra discharge, rising by 1 % a point downstream on the branches
-- below the bifurcations; "HNT" asks 10 % more. On branches 0 and 1 the
-- discharge family is the level of the default task at every discharge:
-- the split adds the height by which the governing branch below asks more
-- (the height family), so the task above a bifurcation is the task of the
-- governing branch below it.
CREATE TABLE "TaakstellingenData"("Code" TEXT COLLATE NOCASE, "KmCode" TEXT COLLATE NOCASE, "RivKm" DOUBLE,
  "Value" FLOAT);
INSERT INTO "TaakstellingenData"
SELECT k."Code", p."KmCode", p."RivKm",
       CASE WHEN k."DeltaH" IS NOT NULL THEN k."DeltaH"
            WHEN k."RiverID" <= 1 THEN round(r.taskf * 0.25, 4)
            ELSE round(r.taskf * 0.25 * k."DeltaQ" / s.dq * (1.0 + 0.01 * p.seq), 4) END
FROM "TaakStellingen" k JOIN pts p ON p."RiverID" = k."RiverID" JOIN refs r ON r."ID" = k."RefID"
  JOIN share s ON s."RiverID" = k."RiverID"
ORDER BY k.rowid, p.seq;

-- A task's MHW area is in the unit of the remaining area the computation
-- leaves (the positive levels of the points, each times the 500 m between
-- two points): the whole task, so that no measures leave 100 %.
UPDATE "TaakStellingen" SET "TaskArea" = (
  SELECT round(500.0 * sum(max(d."Value", 0)), 1) FROM "TaakstellingenData" d WHERE d."Code" = "TaakStellingen"."Code")
WHERE EXISTS (SELECT 1 FROM "TaakstellingenData" d WHERE d."Code" = "TaakStellingen"."Code");

-- IVB task matrix over the extra discharges on the Waal and the Neder-Rijn
-- (the shares of 0 to 3,000 m3/s extra at Lobith). Every grid row serves as
-- a corner of the detention interpolation (DetentionUse); one row inside a
-- cell is there for exact lookups only.
CREATE TABLE "IVBtakenMatrix2"("Q_Waal" FLOAT, "Q_nederrijn" FLOAT, "IVB task" TEXT COLLATE NOCASE,
  "RefID" TEXT COLLATE NOCASE, "DetentionUse" BOOLEAN);
CREATE TEMP TABLE qw(q FLOAT);
INSERT INTO qw VALUES (0), (635), (1270), (1905);
CREATE TEMP TABLE qn(q FLOAT);
INSERT INTO qn VALUES (0), (211), (422), (633);
INSERT INTO "IVBtakenMatrix2"
SELECT w.q, n.q, 'IVB_' || r."ID" || '_W' || CAST(w.q AS INTEGER) || '_N' || CAST(n.q AS INTEGER), r."ID", -1
FROM refs r CROSS JOIN qw w CROSS JOIN qn n
ORDER BY r.ord, w.q, n.q;
INSERT INTO "IVBtakenMatrix2"
SELECT 953, 317, 'IVB_' || r."ID" || '_W953_N317', r."ID", 0 FROM refs r ORDER BY r.ord;

-- The IVB tasks are planes over the two extra discharges: the Merwedes
-- follow the Waal, the Lek the Neder-Rijn; the Meuse has a task of its own
-- that no Rhine discharge moves (the computation passes the detention of
-- the Rhine's retention areas on to it through this matrix, so a Waal term
-- here would let the Rijnstrangen lower the Meuse at Venlo); the Amer,
-- where both rivers meet, takes a little of both.
-- value = taskf * (base + aw * Q_Waal + an * Q_nederrijn) + slope * seq.
CREATE TEMP TABLE ivbc("RiverID" INTEGER, base FLOAT, aw FLOAT, an FLOAT, slope FLOAT);
INSERT INTO ivbc VALUES
  (5, 0.01, 0.00039, 0.0, 0.005), (6, 0.01, 0.00002, 0.0011, 0.005), (7, 0.01, 0.0003, 0.0003, 0.005),
  (8, 0.20, 0.0, 0.0, 0.0), (13, 0.01, 0.00035, 0.0001, 0.005), (14, 0.15, 0.0001, 0.00005, 0.0);
INSERT INTO "TaakstellingenData"
SELECT m."IVB task" || '_Tak' || p."RiverID", p."KmCode", p."RivKm",
       r.taskf * (c.base + c.aw * m."Q_Waal" + c.an * m."Q_nederrijn") + c.slope * p.seq
FROM "IVBtakenMatrix2" m JOIN refs r ON r."ID" = m."RefID" JOIN ivbc c
  JOIN pts p ON p."RiverID" = c."RiverID"
ORDER BY m.rowid, p."RiverID", p.seq;

-- ---------------------------------------------------------------------------
-- Project types. Type 15 is a retention area (effects read at start-up),
-- 17 a retention volume without effects of its own, 99 never in a report.
-- Symbol is the row of the chart the type's blocks are drawn in. Type 7 is
-- listed but no project uses it.
CREATE TABLE "ProjectTypes"("TypeID" INTEGER, "Description" TEXT, "Symbol" TINYINT);
INSERT INTO "ProjectTypes" VALUES
  (1, 'Nevengeul', 1), (2, 'Uiterwaardverlaging', 2), (3, 'Dijkverlegging', 3),
  (4, 'Kribverlaging', 4), (5, 'Obstakelverwijdering', 5), (6, 'Zomerbedverdieping', 6),
  (7, 'Verwijderen zomerkade', 4), (8, 'Hoogwatergeul', 6),
  (15, 'Retentiegebied', 7), (17, 'Retentievolume', 7), (20, 'Schot', 5), (99, 'Overig', 7);

-- Projects (measures). The last five columns are values the spreadsheet
-- metadata reads straight from this table.
CREATE TABLE "Projects"("Code" TEXT COLLATE NOCASE, "Name" TEXT, "RiverID" SMALLINT, "begin" FLOAT, "End" FLOAT,
  "KmCode" TEXT, "Side" TEXT, "Locsymbol2" FLOAT, "Type" SMALLINT, "TrajectID" INTEGER, "AreaCode" TEXT,
  "NrPhotos" SMALLINT, "Xmin" SMALLINT, "Xmax" SMALLINT, "Ymin" SMALLINT, "Ymax" SMALLINT, "Contour" TEXT,
  "VisVoor" TEXT, "VisNa" TEXT, "HasLandscape" BOOLEAN, "GroupCode" TEXT, "DefaultIn" TEXT,
  "MaxEffect" FLOAT, "Lengte" FLOAT, "Natuur" FLOAT, "Woningen" INTEGER, "Ooibos" FLOAT);
INSERT INTO "Projects" VALUES
  ('BR_KV_01', 'Kribverlaging Boven-Rijn', 0, 858.0, 866.0, 'R', 'B', 862.0, 4, 1, 'BoR', 0, 200, 211, 428, 434, '..\Contours\BR_KV_01.gen', NULL, NULL, 0, NULL, NULL, 0.04, 8.0, 0, 0, 0),
  ('BR_OB_01', 'Obstakelverwijdering Spijkse Overlaat', 0, 862.5, 864.0, 'R', 'L', 863.2, 5, 1, 'BoR', 0, 202, 206, 430, 432, '..\Contours\BR_OB_01.gen', NULL, NULL, 0, NULL, NULL, 0.03, 1.5, 2, 0, 0),
  ('RET_BR_01', 'Retentiegebied Rijnstrangen', 0, 860.0, 865.0, 'R', 'R', 862.5, 15, 1, 'BoR', 0, 202, 210, 431, 436, '..\Contours\RET_BR_01.gen', NULL, NULL, 0, NULL, NULL, 0.08, 5.0, 400, 30, 0),
  ('BR_UV_01', 'Uiterwaardverlaging Rijnwaarden', 0, 859.0, 863.0, 'R', 'L', 861.0, 2, 1, 'BoR', 1, 204, 209, 428, 432, '..\Contours\BR_UV_01.gen', NULL, NULL, -1, NULL, NULL, 0.09, 4.0, 45, 2, 5),
  ('PK_NG_01', 'Nevengeul Doornenburg', 1, 868.0, 872.0, 'R', 'R', 870.0, 1, 1, 'BoR', 0, 198, 200, 433, 438, '..\Contours\PK_NG_01.gen', NULL, NULL, 0, NULL, NULL, 0.07, 4.0, 60, 0, 10),
  ('PK_DV_01', 'Dijkverlegging Loo', 1, 873.0, 876.0, 'R', 'L', 874.5, 3, 1, 'BoR', 0, 196, 198, 437, 440, '..\Contours\PK_DV_01.gen', NULL, NULL, 0, NULL, NULL, 0.11, 3.0, 80, 12, 15),
  ('WL_NG_01', 'Nevengeul Millingen', 2, 870.0, 874.0, 'R', 'L', 872.0, 1, 2, 'BoR', 2, 194, 198, 429, 432, '..\Contours\WL_NG_01.gen', '..\Visualisaties\WL_NG_01_voor.jpg', '..\Visualisaties\WL_NG_01_na.jpg', -1, 'WL_NG', '1', 0.08, 4.0, 70, 0, 12),
  ('WL_NG_02', 'Nevengeul Ooij', 2, 880.0, 885.0, 'R', 'L', 882.5, 1, 2, 'BoR', 0, 186, 191, 428, 430, '..\Contours\WL_NG_02.gen', 'WL_NG_02_voor.jpg', NULL, 0, 'WL_NG', '0', 0.10, 5.0, 85, 3, 20),
  ('WL_DV_01', 'Dijkverlegging Lent', 2, 884.0, 886.0, 'R', 'R', 885.0, 3, 2, 'BoR', 1, 185, 188, 430, 432, '..\Contours\WL_DV_01.gen', '..\Visualisaties\WL_DV_01_voor.jpg', '..\Visualisaties\WL_DV_01_na.jpg', -1, NULL, NULL, 0.27, 2.0, 40, 50, 0),
  ('WL_UV_01', 'Uiterwaardverlaging Beuningen', 2, 886.0, 892.0, 'R', 'L', 889.0, 2, 2, 'BoR', 0, 179, 186, 428, 431, '..\Contours\WL_UV_01.gen', NULL, NULL, 0, NULL, NULL, 0.12, 6.0, 95, 4, 8),
  ('WL_UV_02', 'Uiterwaardverlaging Tiel', 2, 910.0, 916.0, NULL, 'R', 913.0, 2, 2, 'BoR', 0, 155, 162, 431, 435, '..\Contours\WL_UV_02.gen', NULL, NULL, 0, NULL, NULL, 0.09, 6.0, 70, 1, 6),
  ('WL_KV_01', 'Kribverlaging Waal-oost', 2, 870.0, 910.0, 'R', 'B', 890.0, 4, 2, 'BoR', 0, 161, 198, 428, 435, '..\Contours\WL_KV_01.gen', NULL, NULL, 0, 'KRIB', NULL, 0.08, 40.0, 0, 0, 0),
  ('WL_KV_02', 'Kribverlaging Waal-west', 2, 910.0, 950.0, 'R', 'B', 930.0, 4, 2, 'BoR', 0, 129, 162, 425, 434, '..\Contours\WL_KV_02.gen', NULL, NULL, 0, 'KRIB', NULL, 0.06, 40.0, 0, 0, 0),
  ('RET_WL_01', 'Retentiegebied Ooijpolder', 2, 882.0, 886.0, 'R', 'L', 884.0, 15, 2, 'BoR', 0, 185, 190, 426, 428, '..\Contours\RET_WL_01.gen', NULL, NULL, 0, NULL, NULL, 0.05, 4.0, 120, 25, 0),
  ('ST_99', 'Studie inrichting Waalfront', 2, 883.0, 884.0, 'R', 'L', 883.5, 99, 2, 'BoR', 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, NULL, NULL, 0.01, 1.0, 0, 0, 0),
  ('IJ_UV_01', 'Uiterwaardverlaging Cortenoever', 3, 910.0, 915.0, 'R', 'R', 912.5, 2, 3, 'BoR', 0, 208, 209, 451, 455, '..\Contours\IJ_UV_01.gen', NULL, NULL, -1, NULL, NULL, 0.09, 5.0, 55, 0, 9),
  ('IJ_DV_01', 'Dijkverlegging Voorster Klei', 3, 925.0, 930.0, 'R', 'L', 927.5, 3, 3, 'BoR', 0, 208, 210, 460, 463, '..\Contours\IJ_DV_01.gen', NULL, NULL, 0, NULL, NULL, 0.18, 5.0, 110, 14, 20),
  ('IJ_NG_01', 'Nevengeul Deventer', 3, 940.0, 944.0, 'R', 'R', 942.0, 1, 3, 'BoR', 0, 208, 210, 470, 474, '..\Contours\IJ_NG_01.gen', NULL, NULL, 0, NULL, NULL, 0.08, 4.0, 40, 0, 4),
  ('IJ_ZB_01', 'Zomerbedverdieping Beneden-IJssel', 3, 960.0, 975.0, 'R', 'B', 967.5, 6, 3, 'BoR', 0, 199, 204, 487, 502, '..\Contours\IJ_ZB_01.gen', NULL, NULL, 0, NULL, NULL, 0.14, 15.0, 0, 0, 0),
  ('NR_UV_01', 'Uiterwaardverlaging Meinerswijk', 4, 883.0, 886.0, 'R', 'L', 884.5, 2, 4, 'BoR', 0, 187, 190, 442, 444, '..\Contours\NR_UV_01.gen', NULL, NULL, -1, NULL, NULL, 0.07, 3.0, 30, 0, 6),
  ('NR_NG_01', 'Nevengeul Renkum', 4, 895.0, 899.0, 'R', 'R', 897.0, 1, 4, 'BoR', 0, 176, 180, 441, 443, '..\Contours\NR_NG_01.gen', NULL, NULL, 0, NULL, NULL, 0.06, 4.0, 35, 0, 5),
  ('NR_DV_01', 'Dijkverlegging Wageningen', 4, 897.0, 901.0, 'R', 'L', 899.0, 3, 4, 'BoR', 0, 175, 179, 439, 441, '..\Contours\NR_DV_01.gen', NULL, NULL, 0, NULL, NULL, 0.13, 4.0, 70, 8, 10),
  ('RET_NR_01', 'Retentiegebied Kesteren', 4, 910.0, 914.0, 'R', 'L', 912.0, 15, 4, 'BoR', 0, 168, 171, 436, 439, '..\Contours\RET_NR_01.gen', NULL, NULL, 0, NULL, NULL, 0.06, 4.0, 90, 18, 0),
  ('SCHOT_PK_IJ', 'Schot Pannerdensche Kop - IJssel', 3, 879.0, 879.5, 'R', 'B', 879.2, 20, 1, 'BoR', 0, 195, 197, 441, 443, '..\Contours\SCHOT_PK_IJ.gen', NULL, NULL, 0, NULL, NULL, 0.02, 0.5, 0, 0, 0),
  ('SCHOT_PK_NL', 'Schot Pannerdensche Kop - Nederrijn', 4, 879.0, 879.5, 'R', 'B', 879.2, 20, 1, 'BoR', 0, 194, 196, 441, 443, '..\Contours\SCHOT_PK_NL.gen', NULL, NULL, 0, NULL, NULL, 0.02, 0.5, 0, 0, 0),
  ('SCHOT_WL_IJ', 'Schot Pannerdense Kop - Waal', 2, 867.5, 868.0, 'R', 'B', 867.8, 20, 1, 'BoR', 0, 197, 199, 432, 434, '..\Contours\SCHOT_WL_IJ.gen', NULL, NULL, 0, NULL, NULL, 0.02, 0.5, 0, 0, 0),
  ('BM_UV_01', 'Uiterwaardverlaging Sleeuwijk', 5, 955.0, 960.0, 'R', 'L', 957.5, 2, 5, 'BER', 0, 123, 127, 424, 426, '..\Contours\BM_UV_01.gen', NULL, NULL, 0, NULL, NULL, 0.06, 5.0, 40, 0, 5),
  ('LK_UV_01', 'Uiterwaardverlaging Vianen', 6, 950.0, 955.0, 'R', 'L', 952.5, 2, 4, 'BER', 0, 141, 148, 441, 444, '..\Contours\LK_UV_01.gen', NULL, NULL, 0, NULL, NULL, 0.05, 5.0, 35, 0, 4),
  ('BE_OB_01', 'Obstakelverwijdering Merwedebrug', 7, 966.0, 968.0, 'R', 'B', 967.0, 5, 5, 'BER', 0, 115, 118, 426, 427, '..\Contours\BE_OB_01.gen', NULL, NULL, 0, NULL, NULL, 0.03, 2.0, 0, 0, 0),
  ('NM_ZB_01', 'Zomerbedverdieping Nieuwe Merwede', 13, 965.0, 975.0, 'R', 'B', 970.0, 6, 5, 'BER', 0, 110, 121, 416, 424, '..\Contours\NM_ZB_01.gen', NULL, NULL, 0, NULL, NULL, 0.07, 10.0, 0, 0, 0),
  ('MA_UV_01', 'Uiterwaardverlaging Grensmaas', 8, 20.0, 60.0, 'M', 'B', 40.0, 2, 6, 'MAS', 1, 177, 191, 322, 346, '..\Contours\MA_UV_01.gen', NULL, NULL, -1, NULL, NULL, 0.35, 40.0, 300, 0, 40),
  ('MA_NG_01', 'Nevengeul Lith', 8, 190.0, 200.0, 'M', 'L', 195.0, 1, 6, 'MAS', 0, 159, 168, 422, 426, '..\Contours\MA_NG_01.gen', NULL, NULL, 0, NULL, NULL, 0.10, 10.0, 65, 0, 7),
  ('MA_HG_01', 'Hoogwatergeul Venlo', 8, 100.0, 108.0, 'M', 'R', 104.0, 8, 6, 'MAS', 0, 206, 210, 370, 378, '..\Contours\MA_HG_01.gen', NULL, NULL, 0, NULL, NULL, 0.22, 8.0, 50, 20, 3),
  ('RET_MA_01', 'Retentiegebied Lateraalkanaal', 8, 100.0, 110.0, 'M', 'R', 105.0, 15, 6, 'MAS', 0, 207, 213, 368, 380, '..\Contours\RET_MA_01.gen', NULL, NULL, 0, NULL, NULL, 0.16, 10.0, 150, 5, 0),
  ('RET_MA_02', 'Noodoverloop Beerse Overlaat', 8, 195.0, 215.0, 'M', 'L', 205.0, 15, 6, 'MAS', 0, 148, 163, 417, 424, '..\Contours\RET_MA_02.gen', NULL, NULL, 0, NULL, NULL, 0.30, 20.0, 900, 60, 0),
  ('MA_RV_01', 'Retentievolume Maasdal', 8, 140.0, 150.0, 'M', 'L', 145.0, 17, 6, 'MAS', 0, 191, 199, 399, 407, '..\Contours\MA_RV_01.gen', NULL, NULL, 0, NULL, NULL, 0.00, 10.0, 100, 0, 0),
  ('AM_UV_01', 'Uiterwaardverlaging Amer', 14, 244.0, 248.0, 'M', 'R', 246.0, 2, 5, 'BER', 0, 107, 114, 413, 415, '..\Contours\AM_UV_01.gen', NULL, NULL, 0, NULL, NULL, 0.04, 4.0, 30, 0, 3);

-- Values that the spreadsheet metadata looks up by project code.
-- AandeelZRV and AandeelRegio are the financing shares (they sum to 1).
CREATE TABLE "ProjectCosts"("Code" TEXT COLLATE NOCASE, "Investering" DOUBLE, "Beheer" DOUBLE,
  "AandeelZRV" DOUBLE, "AandeelRegio" DOUBLE);
INSERT INTO "ProjectCosts"
SELECT "Code",
       round(CASE "Type" WHEN 3 THEN 18.0 WHEN 15 THEN 25.0 WHEN 1 THEN 12.0 ELSE 4.0 END + "Lengte" * 1.1, 1),
       round(0.5 + "Lengte" * 0.05, 2),
       CASE WHEN "Type" IN (3, 15) THEN 0.75 WHEN "Type" = 99 THEN 0.0 ELSE 1.0 END,
       CASE WHEN "Type" IN (3, 15) THEN 0.25 WHEN "Type" = 99 THEN 1.0 ELSE 0.0 END
FROM "Projects" ORDER BY "Code";

-- Effects of the projects: the water level lowering (m) at the points of a
-- branch, 10 % smaller under "HNT". A measure lowers the level along itself
-- and, through the backwater, upstream of it, fading out over 60 km and
-- reaching over the bifurcations into the branches above; nothing
-- downstream. Rows smaller than 5 mm are left out.
CREATE TABLE "Results"("Code" TEXT COLLATE NOCASE, "RiverID" INTEGER, "RefID" TEXT COLLATE NOCASE,
  "KmCode" TEXT COLLATE NOCASE, "RivKm" FLOAT, "Value" FLOAT);
CREATE TEMP TABLE effects("Code" TEXT, "RiverID" INTEGER, "RefID" TEXT, "KmCode" TEXT, "RivKm" FLOAT,
  "Value" FLOAT, ord INTEGER, seq INTEGER);
INSERT INTO effects
SELECT pr."Code", p."RiverID", r."ID", p."KmCode", p."RivKm",
       round(pr."MaxEffect" * (CASE r."ID" WHEN 'HNT' THEN 0.9 ELSE 1.0 END)
             * max(0.0, 1.0 - max(0.0, pr."begin" - p."RivKm") / 60.0), 3),
       r.ord, p.seq
FROM "Projects" pr JOIN anc a ON a."RiverID" = pr."RiverID"
  JOIN pts p ON p."RiverID" = a."Up" AND p."KmCode" = coalesce(pr."KmCode", 'R')
  CROSS JOIN refs r
WHERE p."RivKm" <= pr."End" + 0.01 AND pr."Type" NOT IN (15, 17, 20) AND pr."MaxEffect" > 0;

-- A retention area lowers the peak discharge below it: the full effect
-- along the area, fading to half 150 km downstream and to nothing 20 km
-- upstream, on its own branch and the branches below it. The computation
-- scales these effects by the area's reduction factor and, on the branches
-- below, by the distribution factor; the lower-river branches get the
-- detention effect from the IVB matrix instead.
INSERT INTO effects
SELECT pr."Code", p."RiverID", r."ID", p."KmCode", p."RivKm",
       round(pr."MaxEffect" * (CASE r."ID" WHEN 'HNT' THEN 0.9 ELSE 1.0 END)
             * CASE WHEN p."RivKm" >= pr."begin" THEN max(0.5, 1.0 - max(0.0, p."RivKm" - pr."End") / 300.0)
                    ELSE max(0.0, 1.0 - (pr."begin" - p."RivKm") / 20.0) END, 3),
       r.ord, p.seq
FROM "Projects" pr JOIN anc a ON a."Up" = pr."RiverID"
  JOIN pts p ON p."RiverID" = a."RiverID" AND p."KmCode" = coalesce(pr."KmCode", 'R')
  CROSS JOIN refs r
WHERE pr."Type" = 15 AND p."RiverID" NOT IN (5, 6, 7, 13);

-- The partitions at the Pannerdensche Kop steer discharge between the
-- branches below it and so lower the level above it, on the Boven-Rijn;
-- the levels of the branches below, by which the computation sets them,
-- stay as they are.
CREATE TEMP TABLE partition("Code" TEXT, gain FLOAT);
INSERT INTO partition VALUES ('SCHOT_PK_IJ', 0.04), ('SCHOT_PK_NL', 0.03), ('SCHOT_WL_IJ', 0.05);
INSERT INTO effects
SELECT s."Code", p."RiverID", r."ID", p."KmCode", p."RivKm",
       round(s.gain * (CASE r."ID" WHEN 'HNT' THEN 0.9 ELSE 1.0 END) * (1.0 - (867.0 - p."RivKm") / 60.0), 3),
       r.ord, p.seq
FROM partition s JOIN pts p ON p."RiverID" = 0 CROSS JOIN refs r;

INSERT INTO "Results"
SELECT "Code", "RiverID", "RefID", "KmCode", "RivKm", "Value" FROM effects
WHERE abs("Value") >= 0.005
ORDER BY ord, "Code", "RiverID", seq;

-- Retention areas per reference. Volume in millions of m3 (read as text).
-- B = A + C with C > A: the peak at an area without volume is the task
-- discharge of its branch, and half the volume V lowers it by about
-- 1000 V / (C - A) m3/s: about 200 m3/s for the Rijnstrangen, 80 on the
-- Waal and 50 on the Neder-Rijn. dQa is the reduction an area gives on its
-- own under the default tasks, so its reduction factor is then 1. On the
-- Meuse the reduction follows from the flood wave; the Beerse Overlaat
-- holds more than the wave above 3,000 m3/s and is refused.
CREATE TABLE "Retention"("Code" TEXT COLLATE NOCASE, "RefID" TEXT COLLATE NOCASE, "Volume" TEXT,
  "A" DOUBLE, "B" DOUBLE, "C" DOUBLE, "dQa" DOUBLE);
INSERT INTO "Retention" VALUES
  ('MA_RV_01', 'ZRV', '40', 15.0, 165.0, 150.0, 150.0),
  ('RET_BR_01', 'ZRV', '120', 20.0, 340.0, 320.0, 199.8),
  ('RET_MA_01', 'ZRV', '60', 15.0, 165.0, 150.0, 202.9),
  ('RET_MA_02', 'ZRV', '400', 15.0, 165.0, 150.0, 250.0),
  ('RET_NR_01', 'ZRV', '35', 20.0, 390.0, 370.0, 50.0),
  ('RET_WL_01', 'ZRV', '50', 20.0, 350.0, 330.0, 80.6),
  ('MA_RV_01', 'HNT', '40', 15.0, 165.0, 150.0, 150.0),
  ('RET_BR_01', 'HNT', '120', 20.0, 340.0, 320.0, 199.8),
  ('RET_MA_01', 'HNT', '60', 15.0, 165.0, 150.0, 200.0),
  ('RET_MA_02', 'HNT', '400', 15.0, 165.0, 150.0, 250.0),
  ('RET_NR_01', 'HNT', '35', 20.0, 390.0, 370.0, 50.0),
  ('RET_WL_01', 'HNT', '50', 20.0, 350.0, 330.0, 80.6);

-- Projects that cannot be carried out together. Listed both ways where both
-- block each other; IJ_DV_01 blocks IJ_UV_01 but not the other way round.
CREATE TABLE "ShutOut"("Code" TEXT COLLATE NOCASE, "CanNotCoexistWith" TEXT);
INSERT INTO "ShutOut" VALUES
  ('WL_NG_02', 'WL_DV_01'), ('WL_DV_01', 'WL_NG_02'),
  ('WL_DV_01', 'RET_WL_01'), ('RET_WL_01', 'WL_DV_01'),
  ('NR_NG_01', 'NR_DV_01'), ('NR_DV_01', 'NR_NG_01'),
  ('MA_HG_01', 'RET_MA_01'), ('RET_MA_01', 'MA_HG_01'),
  ('IJ_DV_01', 'IJ_UV_01');

CREATE TABLE "Cities"("Code" TEXT, "Name" TEXT, "RiverID" INTEGER, "KmCode" TEXT, "Km" DOUBLE, "Side" TEXT);
INSERT INTO "Cities" VALUES
  ('ARN', 'Arnhem', 4, 'R', 882.0, 'R'), ('DEV', 'Deventer', 3, 'R', 945.0, 'R'),
  ('GOR', 'Gorinchem', 5, 'R', 955.0, 'R'), ('LOB', 'Lobith', 0, 'R', 862.0, 'R'),
  ('NIJ', 'Nijmegen', 2, 'R', 884.0, 'L'), ('ROE', 'Roermond', 8, 'M', 80.0, 'R'),
  ('TIE', 'Tiel', 2, 'R', 913.0, 'R'), ('VEN', 'Venlo', 8, 'M', 107.0, 'R'),
  ('WAG', 'Wageningen', 4, 'R', 902.0, 'R'), ('ZUT', 'Zutphen', 3, 'R', 928.0, 'R');

-- Photos of projects; the English texts sit in columns of their own, named
-- by the English translation of "Short" and "Description".
CREATE TABLE "Photos"("FileName" TEXT, "PixelsHor" SMALLINT, "PixelsVert" SMALLINT, "ProjCode" TEXT,
  "Short" TEXT, "Description" TEXT, "X-coordinate" DOUBLE, "Y-coordinate" DOUBLE, "Angle" DOUBLE,
  "ShortEnglish" TEXT, "DescriptionEnglish" TEXT);
INSERT INTO "Photos" VALUES
  ('..\Photos\WL_NG_01_a.jpg', 640, 480, 'WL_NG_01', 'Instroom', 'Instroomopening van de nevengeul bij Millingen', 199.8, 428.9, 45, 'Inlet', 'Inlet of the side channel near Millingen'),
  ('..\Photos\WL_NG_01_b.jpg', 640, 480, 'WL_NG_01', 'Uitstroom', 'Uitstroom naar de Waal', 197.9, 429.6, 270, 'Outlet', 'Outlet into the Waal'),
  ('..\Photos\WL_DV_01_a.jpg', 640, 480, 'WL_DV_01', 'Lent', 'Dijkteruglegging bij Lent, gezien vanaf de Waalbrug', 187.6, 429.3, 10, 'Lent', 'Dike relocation at Lent seen from the Waal bridge'),
  ('..\Photos\BR_UV_01_a.jpg', 640, 480, 'BR_UV_01', 'Rijnwaarden', '  Verlaagde uiterwaard bij Rijnwaarden  ', 205.2, 430.5, NULL, NULL, NULL),
  ('..\Photos\MA_UV_01_a.jpg', 480, 640, 'MA_UV_01', 'Grensmaas', 'Grindwinning en natuurontwikkeling', 186.5, 338.2, 180, 'Border Meuse', 'Gravel extraction and nature development');

-- The clickable map's project polygons: "ID" is the polygon's identifier in
-- the project layer of map/Vivorived.map, "Name" the codes of its projects
-- joined by "#" (as the layer's CODES field holds them).
CREATE TABLE "Polygons"("ID" INTEGER, "Name" TEXT);
INSERT INTO "Polygons" VALUES
  (1, 'BR_UV_01'), (2, 'BR_OB_01'), (3, 'PK_NG_01'), (4, 'PK_DV_01'),
  (5, 'WL_NG_01#WL_NG_02'), (6, 'WL_DV_01'), (7, 'NR_UV_01'), (8, 'AM_UV_01'),
  (9, 'BE_OB_01'), (10, 'BM_UV_01'), (11, 'BR_KV_01'), (12, 'IJ_DV_01'),
  (13, 'IJ_NG_01'), (14, 'IJ_UV_01'), (15, 'IJ_ZB_01'), (16, 'LK_UV_01'),
  (17, 'MA_HG_01'), (18, 'MA_NG_01'), (19, 'MA_RV_01'), (20, 'MA_UV_01'),
  (21, 'NM_ZB_01'), (22, 'NR_DV_01'), (23, 'NR_NG_01'), (24, 'RET_BR_01'),
  (25, 'RET_MA_01'), (26, 'RET_MA_02'), (27, 'RET_NR_01'), (28, 'RET_WL_01'),
  (29, 'SCHOT_PK_IJ'), (30, 'SCHOT_PK_NL'), (31, 'SCHOT_WL_IJ'), (32, 'WL_KV_01'),
  (33, 'WL_KV_02'), (34, 'WL_UV_01'), (35, 'WL_UV_02');

-- On/off groups (default definitions; the program copies them into the
-- user's alternatives database).
CREATE TABLE "OnOffGroups"("ID" INTEGER, "GroupName" TEXT CHECK (length("GroupName") <= 30),
  "ProjectList" MEMO, "DefaultOn" BOOLEAN, "SeparateEffects" BOOLEAN, "SeparateColour" BOOLEAN);
CREATE INDEX "PrimaryKey" ON "OnOffGroups"("ID");
INSERT INTO "OnOffGroups" VALUES
  (1, 'Nevengeulen Waal', 'WL_NG_01, WL_NG_02', 0, -1, 0),
  (2, 'Kribverlagingen', 'BR_KV_01, WL_KV_01, WL_KV_02', 0, 0, 0),
  (3, 'Retentiegebieden', 'RET_WL_01, RET_NR_01, RET_MA_01', 0, -1, -1),
  (4, 'Dijkverleggingen', 'PK_DV_01, WL_DV_01, IJ_DV_01, NR_DV_01', 0, 0, 0),
  (5, 'Maasmaatregelen', 'MA_UV_01, MA_NG_01, "MA_RV_01"', 0, 0, 0),
  (6, 'Benedenrivieren', 'BM_UV_01, LK_UV_01, BE_OB_01, NM_ZB_01, AM_UV_01', 0, 0, 0),
  (7, 'IJssel', 'IJ_UV_01, IJ_NG_01, IJ_ZB_01', 0, 0, 0),
  (8, 'Neder-Rijn', 'NR_UV_01, NR_NG_01', 0, 0, 0),
  (9, 'Obstakels (altijd aan)', 'BR_OB_01, BE_OB_01', -1, 0, -1),
  (10, 'Vrije groep', '', 0, 0, 0);

-- ---------------------------------------------------------------------------
-- Spreadsheet and report metadata, in the order the program uses the rows.
-- Cat places a row in the report (chapter.section.item) and names it in
-- formulas; Calc_Spread holds a formula over Cat keys, then marker words.
CREATE TABLE "MetaSpread"("Ref_Field" TEXT, "Ref_Table" TEXT, "ColNr" INTEGER, "ParentCol" INTEGER,
  "ColWidth" SMALLINT, "Format" TEXT, "TabHdr" TEXT, "Descript" TEXT, "Unit" TEXT, "Cat" TEXT COLLATE NOCASE,
  "SIGNAL_VALUE", "Calc_Spread" TEXT, "Calc_Report" TEXT, "MinSig", "MaxSig", "BaseValue" DOUBLE);
INSERT INTO "MetaSpread" VALUES
  (NULL, NULL, 0, 0, 0, NULL, NULL, 'Hydraulische effecten', NULL, '1', NULL, NULL, 'IGNORE', NULL, NULL, NULL),
  ('MaxEffect', 'Projects', 1, 0, 900, '0.00', 'Max.|effect', 'Maximale waterstandsdaling', 'm', '1.1', NULL, 'PANEL_ZRV PANEL_HNT', 'MEAN', NULL, NULL, 0),
  ('Lengte', 'Projects', 0, 1, 0, '0.0', 'Lengte', 'Lengte van de maatregel', 'km', '1.2', NULL, NULL, 'SUM', NULL, NULL, 0),
  (NULL, NULL, 2, 0, 1000, '0.0', 'RET_VOLUME_EXCL', 'Retentievolume', 'mln m3', '1.3', NULL, NULL, 'SUM', NULL, NULL, 0),
  (NULL, NULL, 0, 2, 0, '0.0', 'RET_VOLUME_INCL', 'Retentievolume (helft bij gelijktijdige inzet)', 'mln m3', '1.4', NULL, NULL, 'SUM', NULL, NULL, 0),
  (NULL, NULL, 0, 0, 0, NULL, NULL, 'Kosten', NULL, '2', NULL, NULL, 'IGNORE', NULL, NULL, NULL),
  ('Investering ', 'ProjectCosts', 3, 0, 1000, '0.0', 'Investering', 'Investeringskosten', 'M€', '2.1', NULL, 'FACTORED', 'SUM', NULL, NULL, 0),
  ('Beheer', 'ProjectCosts', 4, 3, 1000, '0.0', 'Beheer', 'Beheer en onderhoud (contante waarde)', 'M€', '2.2', NULL, 'FACTORED', 'SUM', NULL, NULL, 0),
  (NULL, NULL, 5, 0, 1000, '0.0', 'Totale|kosten', 'Totale kosten', 'M€', '2.3', NULL, '2.1+2.2 RUNCOST', 'SUM', NULL, NULL, 0),
  ('AandeelZRV', 'ProjectCosts', 0, 5, 0, '0.00', 'Aandeel ZRV', 'Aandeel van de ZRV in de financiering', '-', '2.4', NULL, NULL, 'FIN_1', NULL, NULL, NULL),
  ('AandeelRegio', 'ProjectCosts', 0, 5, 0, '0.00', 'Aandeel regio', 'Aandeel van de regio in de financiering', '-', '2.5', NULL, NULL, 'FIN_2', NULL, NULL, NULL),
  (NULL, NULL, 6, 0, 1000, '0.0', 'Kosten|ZRV', 'Kosten voor rekening van de ZRV', 'M€', '2.6', NULL, '2.3*2.4 ZRVCOST', 'SUM', NULL, NULL, 0),
  (NULL, NULL, 7, 6, 1100, '0.0', 'Kosten per|m daling', 'Totale kosten per meter waterstandsdaling', 'M€/m', '2.7', '> 200', '2.3/1.1', 'MEAN', NULL, '> 1000', NULL),
  (NULL, NULL, 0, 0, 0, NULL, NULL, 'Natuur en wonen', NULL, '3', NULL, NULL, 'IGNORE', NULL, NULL, NULL),
  ('Natuur', 'Projects', 8, 0, 900, '0', 'Nieuwe|natuur', 'Oppervlak nieuwe natuur', 'ha', '3.1', NULL, NULL, 'SUM', NULL, NULL, 0),
  ('Ooibos', 'Projects', NULL, 8, 0, '0', 'Ooibos', 'Waarvan ooibos', 'ha', '3.1.1', NULL, NULL, 'SUM', NULL, NULL, 0),
  ('Woningen', 'Projects', 9, 0, 900, '0', 'Te slopen|woningen', 'Aantal te slopen woningen', 'st.', '3.2', '> 10', NULL, 'SUM', NULL, '> 10', 0),
  (NULL, NULL, 0, 0, 0, NULL, NULL, 'Dijken', NULL, '4', NULL, NULL, 'IGNORE', NULL, NULL, NULL),
  (NULL, NULL, 0, 0, 0, '0.0', 'UNSAFE_LENGTH', 'Lengte onveilige dijk', 'km', '4.1', NULL, NULL, 'SUM', NULL, NULL, NULL),
  (NULL, NULL, 0, 0, 0, '0.0', 'UNSTABLE_LENGTH', 'Lengte instabiele dijk', 'km', '4.2', NULL, NULL, 'SUM', NULL, NULL, NULL),
  (NULL, NULL, 0, 0, 0, '0.0', 'DIKECOSTS', 'Kosten dijkverhoging', 'M€', '4.3', NULL, NULL, 'SUM', NULL, NULL, NULL),
  (NULL, NULL, 0, 0, 0, '0.0', 'RETENTION', 'Effect retentie op de maatgevende afvoer', 'm3/s', '4.4', NULL, NULL, 'SUM', NULL, NULL, NULL);

DROP TABLE pts;
DROP TABLE branchlen;
DROP TABLE refs;
DROP TABLE anc;
DROP TABLE flows;
DROP TABLE share;
DROP TABLE taskdef;
DROP TABLE qw;
DROP TABLE qn;
DROP TABLE ivbc;
DROP TABLE effects;
DROP TABLE partition;

COMMIT;
