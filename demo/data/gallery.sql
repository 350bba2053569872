-- The gallery's sample database: customers, the parts they order and their orders. mkdb builds
-- gallery.db from this script at build time.
CREATE TABLE customers (
  CustNo INTEGER PRIMARY KEY,
  Company VARCHAR(30) NOT NULL,
  City VARCHAR(20),
  Country VARCHAR(20),
  Phone VARCHAR(15),
  Active BOOLEAN NOT NULL DEFAULT 1,
  LastContact DATE
);

CREATE TABLE parts (
  PartNo INTEGER PRIMARY KEY,
  Description VARCHAR(30) NOT NULL,
  OnHand INTEGER NOT NULL,
  ListPrice REAL NOT NULL,
  Notes MEMO
);

CREATE TABLE orders (
  OrderNo INTEGER PRIMARY KEY,
  CustNo INTEGER NOT NULL REFERENCES customers (CustNo),
  PartNo INTEGER NOT NULL REFERENCES parts (PartNo),
  Qty INTEGER NOT NULL,
  SaleDate DATE NOT NULL,
  Shipped BOOLEAN NOT NULL DEFAULT 0
);

INSERT INTO customers VALUES
  (1221, 'Kauai Dive Shoppe', 'Kapaa Kauai', 'US', '808-555-0269', 1, '2024-01-12'),
  (1231, 'Unisco', 'Freeport', 'Bahamas', '809-555-3915', 1, '2024-02-03'),
  (1351, 'Sight Diver', 'Kato Paphos', 'Cyprus', '357-6-876708', 0, '2023-11-20'),
  (1354, 'Cayman Divers World', 'Grand Cayman', 'British West Indies', '011-5-697044', 1, '2024-03-15'),
  (1356, 'Tom Sawyer Diving', 'Christiansted', 'US Virgin Islands', '504-798-3022', 1, '2024-01-30'),
  (1380, 'Blue Jack Aqua Center', 'Waipahu', 'US', '401-609-7623', 1, '2023-12-08'),
  (1384, 'VIP Divers Club', 'Christiansted', 'US Virgin Islands', '809-453-5976', 0, '2023-10-01'),
  (1510, 'Ocean Paradise', 'Kailua-Kona', 'US', '808-555-8231', 1, '2024-02-21'),
  (1513, 'Fantastique Aquatica', 'Bogota', 'Columbia', '057-1-773434', 1, '2024-03-02'),
  (1551, 'Marmot Divers Club', 'Kitchener', 'Canada', '416-698-0399', 1, '2024-01-18'),
  (1560, 'The Depth Charge', 'Marathon', 'US', '800-555-3798', 0, '2023-09-27'),
  (1563, 'Blue Sports', 'Giribaldi', 'US', '610-772-6704', 1, '2024-02-11');

INSERT INTO parts VALUES
  (900, 'Dive kayak', 24, 3999.95, 'Two seats, sealed hatches.'),
  (912, 'Underwater diver vehicle', 5, 1680.00, 'Runs an hour on one charge.'),
  (1313, 'Regulator System', 165, 250.00, NULL),
  (1314, 'Second Stage Regulator', 98, 365.00, NULL),
  (1316, 'Regulator System', 75, 341.00, 'Balanced first stage.'),
  (1320, 'Second Stage Regulator', 37, 171.00, NULL),
  (1328, 'Regulator System', 166, 175.00, NULL),
  (1330, 'Alternate Inflation Regulator', 47, 236.00, NULL),
  (1364, 'Second Stage Regulator', 128, 270.00, NULL),
  (1390, 'First Stage Regulator', 146, 270.00, NULL),
  (1946, 'Depth/Pressure Gauge', 13, 122.50, 'Luminous dial.'),
  (1986, 'Depth/Pressure Gauge Console', 25, 119.00, NULL);

INSERT INTO orders VALUES
  (1003, 1351, 1313, 2, '2024-01-12', 1),
  (1004, 1354, 900, 1, '2024-01-17', 1),
  (1005, 1356, 1946, 3, '2024-01-20', 1),
  (1006, 1380, 1314, 1, '2024-01-26', 0),
  (1007, 1384, 1316, 4, '2024-02-01', 1),
  (1008, 1510, 912, 1, '2024-02-03', 0),
  (1009, 1513, 1320, 2, '2024-02-09', 1),
  (1010, 1551, 1328, 6, '2024-02-14', 0),
  (1011, 1560, 1330, 1, '2024-02-20', 1),
  (1012, 1563, 1364, 3, '2024-02-27', 0),
  (1013, 1221, 1390, 2, '2024-03-04', 1),
  (1014, 1231, 1986, 5, '2024-03-11', 0);
