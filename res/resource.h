/* Resource ids of the saver, shared by lumo.rc and the code. */
#ifndef LUMO_RESOURCE_H
#define LUMO_RESOURCE_H

#define IDI_LUMO 101   /* program icon: Lumo's face */
#define IDC_BLANK 102  /* cursor of the saver window: shows nothing */

/* Sprite frames, 170 x 219, 8-bit, index 8 transparent. */
#define IDB_SPELL_FIRST 106 /* 106-120: casting the spell */
#define IDB_SPELL_LAST 120
#define IDB_TRIP_FIRST 121  /* 121-131: the trip */
#define IDB_TRIP_LAST 131
#define IDB_WALK_FIRST 132  /* 132-143: walking with the staff */
#define IDB_WALK_LAST 143
#define IDB_GROUND_MARK 144 /* the black ellipse a spell leaves, 170 x 59 */

#define IDD_CONFIG 145 /* configuration dialog */
#define IDC_COUNT 1008 /* its edit field: how many characters walk */

#endif
