@echo off
rem The first run is answered with keys and remembers its choice; with
rem --timeout=2 the second chooses that entry by itself after two seconds, and
rem the error screen of a missing menu file goes on by itself after two seconds.
call RUNMENU.BAT MENU.MNU 3 MENU.SAV
call RUNMENU.BAT --timeout=2 MENU.MNU 3 MENU.SAV
call RUNMENU.BAT --timeout=2 NOSUCH.MNU
