@echo off
rem A batch file that loops on the demo menu and acts on each choice.
rem TAVIRON remembers the last choice under save index 0 in DEMO.SAV, so the
rem menu comes back with it highlighted; Quit (the last entry) is never kept.
rem IF ERRORLEVEL n holds for an exit code of n or more: highest first.
cd /d "%~dp0"
setlocal
rem The program of an unpacked release archive, else the one on PATH.
set taviron=taviron
if exist ..\TAVIRON.EXE set taviron=..\TAVIRON.EXE

:menu
%taviron% demo.mnu 0 demo.sav
if errorlevel 255 goto failed
if errorlevel 250 goto end
if errorlevel 200 goto end
if errorlevel 8 goto failed
if errorlevel 7 goto end
if errorlevel 6 goto showfile
if errorlevel 5 goto menu
if errorlevel 4 goto space
if errorlevel 3 goto whoami
if errorlevel 2 goto files
if errorlevel 1 goto datetime
goto failed

:datetime
date /t
time /t
goto again

:files
dir
goto again

:whoami
whoami
goto again

:space
dir | find "free"
goto again

:showfile
type demo.mnu
goto again

:again
pause
goto menu

:failed
echo demo.bat: TAVIRON could not show the menu (0: no entries, 255: an error)
exit /b 1

:end
