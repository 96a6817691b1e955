/* The ids of the module's resources: its string table and its dialog.
   Read by the resource script (pathsq7.rc) and by the code that loads the
   texts, so that each id is written once. Plain preprocessor definitions,
   because the resource compiler's preprocessor reads this file too. */
#ifndef PATHSQ7_RESOURCE_IDS_H
#define PATHSQ7_RESOURCE_IDS_H

/* Single strings. */
#define STRING_OVERWRITE_QUESTION 1   /* the save dialog's replace question */
#define STRING_CAPTION 2              /* caption of every box */
#define STRING_FILTER 3               /* the save dialog's filter, "|" for NUL */
#define STRING_NEEDS_HOST_FEATURES 18000
#define STRING_DOCUMENT_TOO_BIG 18001

/* Numbered lists of the string table (GetListText, WriteList). */
#define LIST_SINGLE_TEXTS 17000  /* texts used one by one, the items below */
#define LIST_FIRST_LINES 17001   /* the document's first two lines */
#define LIST_AFTER_TITLE 17002   /* the lines between the title and the box */
#define LIST_AFTER_BOUNDS 17003  /* the lines after the crop marks */
#define LIST_TRAILER 17005       /* the document's last lines */

/* Items of LIST_SINGLE_TEXTS. */
#define ITEM_DIALOG_TITLE 1       /* the save dialog's title */
#define ITEM_DEFAULT_EXTENSION 2  /* what the default name ends in */
#define ITEM_TITLE_START 3        /* the title line, before the name */
#define ITEM_TITLE_END 4          /* the title line, after the name */
#define ITEM_BOUNDING_BOX 5       /* the bounding box line, before the numbers */
#define ITEM_CROP_MARKS 6         /* the crop mark line, before the numbers */

/* The string id of item (1-based) of list: the rule of TextListId
   (export/text_list.h), written out for the resource script. */
#define LIST_ITEM_ID(list, item) (((list) / 10 + (list) % 10) * 10 + (item) - 1)

/* Dialogs. */
#define DIALOG_ABOUT 18000

#endif
