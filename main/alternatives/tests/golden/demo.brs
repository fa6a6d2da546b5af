Inrichtingsalternatief: "Demo"
Vlietkompasversie: 2.00.0010
Databasedatum: 2025-11-30
Uitvoerdatum : 2026-03-14 09:26

Riviertak:    "Boven-Rijn"
Doelstelling: "Boven-Rijn: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      858.0                0.045                0.180
      860.0                0.030                0.170
      862.0                0.015                0.160
      864.0                0.030                0.180
      866.0                0.046                0.170


Riviertak:    "Pannerdensch Kanaal"
Doelstelling: "Pannerdensch Kanaal: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      868.0                0.180                0.180
      871.0                0.170                0.170
      874.0                0.160                0.160
      877.0                0.180                0.180


Riviertak:    "Waal"
Doelstelling: "Waal: taakstelling ZRV bij 17.000 m3/s" ( 1 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      870.0                0.350                0.430
      880.0                0.425                0.425
      890.0                0.420                0.420
      900.0                0.445                0.445
      910.0                0.440                0.440
      920.0                0.428                0.435
      930.0                0.448                0.460
      940.0                0.438                0.455
      950.0                0.428                0.450


Riviertak:    "IJssel"
Doelstelling: "IJssel: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      880.0                0.180                0.180
      900.0                0.146                0.172
      920.0                0.112                0.165
      940.0                0.108                0.188
      960.0                0.180                0.180
      980.0                0.172                0.172


Riviertak:    "Neder-Rijn"
Doelstelling: "Neder-Rijn: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      880.0                0.180                0.180
      890.0                0.172                0.172
      900.0                0.165                0.165
      910.0                0.188                0.188
      920.0                0.180                0.180
      940.0                0.172                0.172


Riviertak:    "Boven-Merwede"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      953.0                0.164                0.188
      956.0                0.158                0.183
      959.0                0.151                0.178
      962.0                0.175                0.203


Riviertak:    "Lek"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      950.0                0.185                0.185
      960.0                0.180                0.180
      970.0                0.175                0.175
      980.0                0.200                0.200


Riviertak:    "Beneden-Merwede"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      965.0                0.164                0.194
      970.0                0.189                0.189
      975.0                0.184                0.184


Riviertak:    "Maas"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
       20.0                0.130                0.130
       60.0                0.126                0.126
      100.0                0.123                0.123
      140.0                0.149                0.149
      180.0                0.145                0.145
      220.0                0.142                0.142


Riviertak:    "IJsseldelta"
Doelstelling: "IJsseldelta: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      996.0                0.180                0.180
      998.0                0.172                0.172
     1000.0                0.165                0.165
        0.5                0.188                0.188
        1.5                0.180                0.180


Riviertak:    "Overijsselse Vecht"
Doelstelling: "Overijsselse Vecht: taakstelling ZRV" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
       30.0                0.180                0.180
       40.0                0.172                0.172
       50.0                0.165                0.165


Riviertak:    "Zwarte Water"
Doelstelling: "Zwarte Water: taakstelling ZRV" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
        2.0                0.180                0.180
        6.0                0.172                0.172
       10.0                0.165                0.165


Riviertak:    "Zwarte Meer"
Doelstelling: "Zwarte Meer: taakstelling ZRV" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
       14.0                0.180                0.180
       18.0                0.172                0.172


Riviertak:    "Nieuwe Merwede"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      963.0                0.183                0.183
      968.0                0.178                0.178
      973.0                0.173                0.173
      978.0                0.198                0.198


Riviertak:    "Amer"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      244.0                0.154                0.154
      247.0                0.144                0.144
      250.0                0.134                0.134

