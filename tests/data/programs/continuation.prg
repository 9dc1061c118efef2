logmsg first _
   second _ ' a comment after the continuation
   third
logmsg alone _
