// The room report: listings, filters and totals over the room history.
