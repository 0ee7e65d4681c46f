# The days the date-bound tests run on, each as "name|moment|zone": the moment
# is the local time in the zone (ORVANE_NOW, TZ) the test program starts at.
# Every weekday; the year's end and start; a leap day; the spring and autumn
# changes of daylight saving time; the zones farthest east and west of UTC
# (Kiritimati's day is UTC's next one, Pago Pago's UTC's previous one).
set(ORVANE_DATE_TABLE
  "monday|2027-01-04T10:00:00|UTC"
  "tuesday|2027-01-05T10:00:00|UTC"
  "wednesday|2027-01-06T10:00:00|UTC"
  "thursday|2027-01-07T10:00:00|UTC"
  "friday|2027-01-08T10:00:00|UTC"
  "saturday|2027-01-09T10:00:00|UTC"
  "sunday|2027-01-10T10:00:00|UTC"
  "yearEnd|2026-12-31T23:30:00|Europe/Berlin"
  "newYear|2027-01-01T00:30:00|Europe/Berlin"
  "leapDay|2028-02-29T12:00:00|UTC"
  "springDst|2027-03-28T03:30:00|Europe/Berlin"
  "autumnDst|2027-10-31T02:30:00|Europe/Berlin"
  "farEast|2027-01-01T08:00:00|Pacific/Kiritimati"
  "farWest|2026-12-31T20:00:00|Pacific/Pago_Pago")

# The journeys that start a whole app and demo site take a few chosen rows
# (each costs a start-up per journey and shape): the two ends of the week, a
# Sunday that is also the autumn change of daylight saving time (25 hours) and
# a Monday; a mid-week day; and the year's first day in the zone farthest east,
# whose week spans two years and whose day is not UTC's.
set(ORVANE_DATE_TABLE_JOURNEY_DAYS autumnDst monday wednesday farEast)

# Splits a row into <prefix>_NAME, <prefix>_MOMENT and <prefix>_ZONE.
function(orvane_date_row row prefix)
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 name)
  list(GET parts 1 moment)
  list(GET parts 2 zone)
  set(${prefix}_NAME "${name}" PARENT_SCOPE)
  set(${prefix}_MOMENT "${moment}" PARENT_SCOPE)
  set(${prefix}_ZONE "${zone}" PARENT_SCOPE)
endfunction()
