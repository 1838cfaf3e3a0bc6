simdisque-lab drive show --disk cheetah9lp
