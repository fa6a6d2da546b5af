Inrichtingsalternatief: "Demo"
Vlietkompasversie: 2.00.0010
Databasedatum: 2025-11-30
Uitvoerdatum : 2026-03-14 09:26

Riviertak:    "Boven-Rijn"
Doelstelling: "Boven-Rijn: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      858.0                0.065                0.200
      860.0                0.060                0.200
      862.0                0.055                0.200
      864.0                0.050                0.200
      866.0                0.076                0.200


Riviertak:    "Pannerdensch Kanaal"
Doelstelling: "Pannerdensch Kanaal: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      868.0                0.200                0.200
      871.0                0.200                0.200
      874.0                0.200                0.200
      877.0                0.200                0.200


Riviertak:    "Waal"
Doelstelling: "Waal: taakstelling ZRV bij 17.000 m3/s" ( 1 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      870.0                0.370                0.450
      880.0                0.455                0.455
      890.0                0.460                0.460
      900.0                0.465                0.465
      910.0                0.470                0.470
      920.0                0.468                0.475
      930.0                0.468                0.480
      940.0                0.468                0.485
      950.0                0.468                0.490


Riviertak:    "IJssel"
Doelstelling: "IJssel: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      880.0                0.200                0.200
      900.0                0.176                0.203
      920.0                0.152                0.205
      940.0                0.127                0.207
      960.0                0.210                0.210
      980.0                0.212                0.212


Riviertak:    "Neder-Rijn"
Doelstelling: "Neder-Rijn: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      880.0                0.200                0.200
      890.0                0.203                0.203
      900.0                0.205                0.205
      910.0                0.207                0.207
      920.0                0.210                0.210
      940.0                0.212                0.212


Riviertak:    "Boven-Merwede"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      953.0                0.184                0.208
      956.0                0.188                0.213
      959.0                0.191                0.218
      962.0                0.195                0.223


Riviertak:    "Lek"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      950.0                0.205                0.205
      960.0                0.210                0.210
      970.0                0.215                0.215
      980.0                0.220                0.220


Riviertak:    "Beneden-Merwede"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      965.0                0.184                0.214
      970.0                0.219                0.219
      975.0                0.224                0.224


Riviertak:    "Maas"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
       20.0                0.150                0.150
       60.0                0.150                0.150
      100.0                0.150                0.150
      140.0                0.150                0.150
      180.0                0.150                0.150
      220.0                0.150                0.150


Riviertak:    "IJsseldelta"
Doelstelling: "IJsseldelta: taakstelling ZRV bij 16.000 m3/s" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      996.0                0.200                0.200
      998.0                0.203                0.203
     1000.0                0.205                0.205
        0.5                0.207                0.207
        1.5                0.210                0.210


Riviertak:    "Overijsselse Vecht"
Doelstelling: "Overijsselse Vecht: taakstelling ZRV" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
       30.0                0.200                0.200
       40.0                0.203                0.203
       50.0                0.205                0.205


Riviertak:    "Zwarte Water"
Doelstelling: "Zwarte Water: taakstelling ZRV" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
        2.0                0.200                0.200
        6.0                0.203                0.203
       10.0                0.205                0.205


Riviertak:    "Zwarte Meer"
Doelstelling: "Zwarte Meer: taakstelling ZRV" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
       14.0                0.200                0.200
       18.0                0.203                0.203


Riviertak:    "Nieuwe Merwede"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      963.0                0.203                0.203
      968.0                0.208                0.208
      973.0                0.213                0.213
      978.0                0.218                0.218


Riviertak:    "Amer"
Doelstelling: "taak 'IVB_ZRV_W635_N211', WL +635.0, NR +211.0" ( 0 )
Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling
      244.0                0.174                0.174
      247.0                0.174                0.174
      250.0                0.174                0.174

