@echo off
rem Runs the menu with this batch file's arguments and records in RESULT.TXT
rem (beside this file) the branch that IF ERRORLEVEL takes, highest first.
TAVIRON %*
if errorlevel 255 goto failed
if errorlevel 250 goto help
if errorlevel 200 goto escaped
if errorlevel 5 goto unknown
if errorlevel 4 goto quit
if errorlevel 3 goto third
if errorlevel 2 goto second
if errorlevel 1 goto first
>>"%~dp0RESULT.TXT" echo empty
goto :eof
:failed
>>"%~dp0RESULT.TXT" echo failed
goto :eof
:help
>>"%~dp0RESULT.TXT" echo help
goto :eof
:escaped
>>"%~dp0RESULT.TXT" echo escaped
goto :eof
:unknown
>>"%~dp0RESULT.TXT" echo unknown
goto :eof
:quit
>>"%~dp0RESULT.TXT" echo quit
goto :eof
:third
>>"%~dp0RESULT.TXT" echo third
goto :eof
:second
>>"%~dp0RESULT.TXT" echo second
goto :eof
:first
>>"%~dp0RESULT.TXT" echo first
