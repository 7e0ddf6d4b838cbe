// The client record.
